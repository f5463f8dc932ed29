#pragma once

#include <QString>

namespace framework {

class StrFormat {
public:
    // A whole number of KB, MB or GB: "500KB", "1MB", "2GB".
    static QString formatSize(qint64 bytes);
    // "59秒", "1分", "1时1分".
    static QString formatSeconds(qint64 seconds);
};

// Two decimals above a kilobyte: "1023 B", "1.50 KB".
QString formatBytes(qint64 bytes);

// A real number as a decimal text that always shows its point: 1 gives "1.0", 0.75 "0.75".
QString decimalText(double value);

}  // namespace framework

#pragma once

#include <QString>

namespace quintarel {

// The Murn chat page's log lines, in the package's category.
class MurnChatLogger {
public:
    void debug(const QString& line) const;
    void info(const QString& line) const;
    void warning(const QString& line) const;
    void error(const QString& line) const;
};

const MurnChatLogger& murnLog();

}  // namespace quintarel

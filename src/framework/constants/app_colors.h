#pragma once

#include <QColor>

namespace framework {

class AppColors {
public:
    // The brand colour.
    static QColor mainColor() { return QColor::fromRgba(0xFF438AFF); }
    static QColor actionColor() { return QColor::fromRgba(0xFF7BB662); }
};

// Unfinished items: the Material red at alpha 200.
inline QColor unDoneColor() { return QColor(0xF4, 0x43, 0x36, 200); }

// Background colour of an account status tag.
class UserStatus {
public:
    static QColor toColor(int status);
};

}  // namespace framework

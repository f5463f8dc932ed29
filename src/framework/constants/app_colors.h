#pragma once

#include <QColor>

namespace framework {

class AppColors {
public:
    static constexpr QRgb kBrandColor = 0xFF438AFF;
    // The brand colour, or the colour of the edition the user picked.
    static QColor mainColor() { return QColor::fromRgba(mainColorValue()); }
    static void setMainColor(const QColor& color) { mainColorValue() = color.rgba(); }
    static QColor actionColor() { return QColor::fromRgba(0xFF7BB662); }

private:
    static QRgb& mainColorValue() {
        static QRgb value = kBrandColor;
        return value;
    }
};

// Unfinished items: the Material red at alpha 200.
inline QColor unDoneColor() { return QColor(0xF4, 0x43, 0x36, 200); }

// Background colour of an account status tag.
class UserStatus {
public:
    static QColor toColor(int status);
};

}  // namespace framework

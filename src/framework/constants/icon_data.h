#pragma once

#include <QString>

namespace framework {

// A glyph of the Material Icons font.
struct IconData {
    char32_t codePoint = 0;
    QString fontFamily = QStringLiteral("MaterialIcons");

    bool operator==(const IconData&) const = default;
};

}  // namespace framework

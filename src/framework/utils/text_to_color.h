#pragma once

#include <QColor>
#include <QString>

namespace framework {

// A stable colour derived from a text, for avatars without a picture.
class TextToColor {
public:
    static quint32 toIntColor(const QString& text);
    static QColor toColor(const QString& text) { return QColor::fromRgba(toIntColor(text)); }
};

}  // namespace framework

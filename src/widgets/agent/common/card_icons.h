#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

namespace widgets {

// The card-title icons. Outputs name their icon by a code point of an outline icon font; the
// cards draw, in its place, the kit icon with a picture of the same meaning. An unknown code
// point maps to the empty name, which draws nothing.
QString cardIconName(int codePoint);
// A kit icon name or a code point written as decimal digits.
QPixmap cardIconPixmap(const QString& icon, const QColor& color, int size, qreal dpr = 1.0);

}  // namespace widgets

#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace framework {

// The Chinese UI font the system is designed around.
QString platformDefaultFontFamily();

// The families a text is drawn with: the platform default first, then the installed CJK font
// that stands in for it where it is missing (without one every glyph would be a box).
QStringList defaultFontFamilies();

// A font that already names a family keeps it; otherwise it gets the default families.
QFont withDefaultFont(const QFont& style);

}  // namespace framework

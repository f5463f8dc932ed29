#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include "framework/extensions/text_style_extension.h"

namespace framework {

// The look of a run of text: colour, pixel size and weight (100..900; 0 size keeps the font's),
// the families in fallback order (none: the default families), and the extras rich text needs.
struct TextStyle {
    QColor color{};
    double size = 0;
    int weight = 400;
    QStringList families{};
    double height = 0;         // line height as a multiple of the size; 0 keeps the font's
    double letterSpacing = 0;  // pixels added between letters
    bool italic = false;
    bool underline = false;
    bool lineThrough = false;
    QColor decorationColor{};  // invalid: the text colour
    QColor background{};       // invalid: none

    QFont font(QFont base = {}) const {
        if (!families.isEmpty()) base.setFamilies(families);
        if (size > 0) base.setPixelSize(qRound(size));
        base.setWeight(QFont::Weight(weight));
        if (italic) base.setItalic(true);
        if (letterSpacing != 0) base.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
        if (underline) base.setUnderline(true);
        if (lineThrough) base.setStrikeOut(true);
        return withDefaultFont(base);
    }
    // The same as a style-sheet fragment.
    QString css() const {
        QString s = QStringLiteral("font-weight: %1;").arg(weight);
        if (size > 0) s += QStringLiteral(" font-size: %1px;").arg(qRound(size));
        if (color.isValid()) s += QStringLiteral(" color: %1;").arg(color.name(QColor::HexArgb));
        return s;
    }
    bool operator==(const TextStyle&) const = default;
};

}  // namespace framework

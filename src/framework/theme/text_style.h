#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include "framework/extensions/text_style_extension.h"

namespace framework {

// The look of a run of text: colour, pixel size and weight (100..900; 0 size keeps the font's).
struct TextStyle {
    QColor color{};
    double size = 0;
    int weight = 400;
    QString family{};

    QFont font(QFont base = {}) const {
        if (!family.isEmpty()) base.setFamily(family);
        if (size > 0) base.setPixelSize(qRound(size));
        base.setWeight(QFont::Weight(weight));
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

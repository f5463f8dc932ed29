#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QTextCharFormat>

#include "framework/theme/text_style.h"

namespace widgets {

// The font of a text style, its metrics and a character format holding the font, made once per
// distinct font in each thread (a font resolves its engines in the thread that uses it).
struct StyleFont {
    QFont font;
    QFontMetricsF metrics;
    qreal ascent = 0;
    qreal descent = 0;
    QTextCharFormat format;

    // The advance of `text` in this font, measured once per text (a formula's source stands in
    // for it on every layout of its paragraph until it is typeset).
    qreal advance(const QString& text) const;
    mutable QHash<QString, qreal> advances;
};

const StyleFont& styleFont(const framework::TextStyle& style);

// The height of one line of text in a style: its size times its line height, or the font's.
qreal styleLineHeight(const framework::TextStyle& style);

}  // namespace widgets

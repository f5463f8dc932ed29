#pragma once

#include <QColor>
#include <optional>

namespace framework {

// Colours and spacing of rendered markdown, carried with the theme and blended with it when the
// theme changes.
struct DriskMarkdownThemeData {
    QColor codeBackground;
    QColor codeBorder;
    QColor blockQuoteText;
    QColor tableHeaderBackground;
    QColor tableBorder;
    double blockQuoteBorderWidth = 3.0;
    QColor preBackground;
    QColor tableRowBackground;
    double headingLineHeight = 1.3;
    double bodyLineHeight = 1.6;

    static DriskMarkdownThemeData light();
    static DriskMarkdownThemeData dark();

    // Linear blend towards `other` at fraction t; without `other` this value unchanged.
    DriskMarkdownThemeData lerp(const std::optional<DriskMarkdownThemeData>& other, double t) const;

    bool operator==(const DriskMarkdownThemeData&) const = default;
};

}  // namespace framework

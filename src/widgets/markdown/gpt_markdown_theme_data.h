#pragma once

#include <QColor>
#include <QMarginsF>
#include <algorithm>
#include <optional>

#include "framework/theme/text_style.h"
#include "framework/theme/theme_tokens.h"

namespace widgets {

// The markdown renderer's palette and text styles. Every colour and text style of the renderer
// comes from one of these records; the default one is derived from the installed application
// theme (its brightness, its colour scheme and its type scale).
struct GptMarkdownThemeData {
    framework::Brightness brightness = framework::Brightness::Light;
    QColor canvasColor;
    QColor tableBackgroundColor;
    QColor codeHeaderColor;
    QColor raisedSurfaceColor;
    QColor tableBorderColor;
    QColor quoteBorderColor;
    QColor accentColor;
    QColor accentSoftColor;
    QColor strongTextColor;
    QColor bodyTextColor;
    QColor mutedTextColor;
    QColor subtleTextColor;
    QColor inlineCodeBackgroundColor;
    QColor codeBackgroundColor;
    QColor codeTextColor;
    QColor codeMutedColor;
    QColor codeBorderColor;
    QColor tableHeaderBackgroundColor;
    QColor tableStripeColor;
    QColor tableGridColor;
    QColor quoteBackgroundColor;
    QColor quoteBarColor;
    QColor calloutBackgroundColor;
    QColor calloutBorderColor;
    QColor noteColor;
    QColor tipColor;
    QColor warningColor;
    QColor importantColor;
    QColor bulletColor;
    QColor orderedMarkerColor;
    framework::TextStyle heading1Style;
    framework::TextStyle heading2Style;
    framework::TextStyle heading3Style;
    framework::TextStyle heading4Style;
    framework::TextStyle heading5Style;
    framework::TextStyle heading6Style;
    framework::TextStyle bodyStyle;
    framework::TextStyle quoteStyle;
    framework::TextStyle codeStyle;
    framework::TextStyle tableHeaderStyle;
    framework::TextStyle tableCellStyle;
    framework::TextStyle orderedMarkerStyle;
    double ruleThickness = 1.0;
    QColor ruleColor;
    QMarginsF ruleInsets;
    QColor linkTextColor;
    QColor linkHoverTextColor;

    // The record of a theme: the dark palette for a dark scheme, the light one otherwise; the
    // text styles are copies of the theme's type-scale roles.
    static GptMarkdownThemeData fromTheme(const framework::ThemeTokens& theme);

    // The heading style of a level from 1 to 6 (levels outside are clamped).
    const framework::TextStyle& headingStyle(int level) const {
        const framework::TextStyle* styles[] = {&heading1Style, &heading2Style, &heading3Style,
                                                &heading4Style, &heading5Style, &heading6Style};
        return *styles[std::clamp(level, 1, 6) - 1];
    }

    // Linear blend towards `other` at fraction t; the brightness and every other discrete value
    // are other's from t = 0.5 on. Without `other` this record unchanged.
    GptMarkdownThemeData lerp(const std::optional<GptMarkdownThemeData>& other, double t) const;

    bool operator==(const GptMarkdownThemeData&) const = default;
};

class GptMarkdownTheme {
public:
    // The record derived from the installed application theme; UI thread only.
    static GptMarkdownThemeData of();
};

// The fill of a numbered source badge: the scheme's on-inverse-surface role, which the kit's
// schemes lack, so its stated fallback, the surface colour.
QColor sourceBadgeColor(const framework::ThemeTokens& theme);

// The monospace family of code: JetBrains Mono when installed, else the system's fixed font.
QString codeFontFamily();

}  // namespace widgets

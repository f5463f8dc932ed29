#pragma once

#include <QPalette>
#include <QString>

#include "framework/theme/theme_tokens.h"

namespace framework {

// A complete theme: its tokens and what Qt is given from them.
struct ResearchThemeData {
    ThemeTokens tokens;
    QPalette palette;
    QString styleSheet;
};

// Builds a new theme for a brightness on every call.
ResearchThemeData theme(Brightness brightness);

class ResearchTheme {
public:
    static ResearchThemeData lightTheme() { return theme(Brightness::Light); }
    static ResearchThemeData darkTheme() { return theme(Brightness::Dark); }
};

// The tokens behind a theme, without the palette and style sheet.
ThemeTokens themeTokens(Brightness brightness);
QPalette buildPalette(const ThemeTokens& tokens);
QString buildStyleSheet(const ThemeTokens& tokens);
// The focus ring's declaration, for the ":focus" rule of a widget's own style sheet: a border
// that sheet sets hides the theme's ring.
QString focusRingBorder(const ThemeTokens& tokens);

}  // namespace framework

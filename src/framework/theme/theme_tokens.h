#pragma once

#include <QColor>
#include <QString>

#include "framework/theme/drisk_markdown_theme_data.h"
#include "framework/theme/text_style.h"

namespace framework {

enum class Brightness { Light, Dark };

// The roles of the colour scheme that the kit uses.
struct ColorScheme {
    QColor primary;
    QColor onPrimary;
    QColor primaryContainer;
    QColor onPrimaryContainer;
    QColor secondary;
    QColor onSecondary;
    QColor secondaryContainer;
    QColor onSecondaryContainer;
    QColor tertiary;
    QColor tertiaryContainer;
    QColor onTertiaryContainer;
    QColor surface;
    QColor surfaceContainerLowest;
    QColor surfaceContainerLow;
    QColor surfaceContainer;
    QColor surfaceContainerHigh;
    QColor surfaceContainerHighest;
    QColor onSurface;
    QColor onSurfaceVariant;
    QColor outline;
    QColor outlineVariant;
    QColor error;
    QColor onError;
    QColor errorContainer;
    QColor onErrorContainer;
    QColor onBackground;
    QColor shadow;
};

// Colours of the shared widgets that do not follow a scheme role. Kept here so that no widget
// spells a colour of its own.
struct KitColors {
    QColor white{0xFF, 0xFF, 0xFF};
    QColor black{0, 0, 0};
    QColor grey{0x9E, 0x9E, 0x9E};
    QColor grey300{0xE0, 0xE0, 0xE0};
    QColor grey400{0xBD, 0xBD, 0xBD};
    QColor grey600{0x75, 0x75, 0x75};
    QColor grey800{0x42, 0x42, 0x42};
    QColor red{0xF4, 0x43, 0x36};
    QColor green{0x4C, 0xAF, 0x50};
    QColor blue{0x21, 0x96, 0xF3};
    QColor orange{0xFF, 0x98, 0x00};
    QColor amber{0xFF, 0xC1, 0x07};
    QColor indigo{0x3F, 0x51, 0xB5};
    QColor purple{0x9C, 0x27, 0xB0};
    QColor orangeAccent{0xFF, 0xAB, 0x40};
    QColor lightBlueAccent{0x40, 0xC4, 0xFF};
    QColor blueAccent{0x44, 0x8A, 0xFF};
    QColor lightBlue{0x7D, 0xB5, 0xFF};
    QColor tagText{0xC1, 0x91, 0x1B};
    QColor fieldBackground{0xF3, 0xF5, 0xFA};
    QColor imageBackground{0xF5, 0xF5, 0xF5};
    QColor imageBorder{0xFA, 0xFA, 0xFA};
    QColor progressBar{0xEE, 0xEE, 0xEE};
    QColor overlay{0x69, 0x69, 0x69, 100};
    QColor confirmMessage{0x70, 0x70, 0x70};
    QColor cardGradientStart{0xEC, 0xF3, 0xFF};
    QColor glowBackground{0xEA, 0xF1, 0xFF};
    QColor glassShadow{0x20, 0x33, 0x4E};
};

// The type scale: eight roles in the theme's font families, coloured on-surface.
struct TypeScale {
    TextStyle headlineLarge;
    TextStyle headlineMedium;
    TextStyle headlineSmall;
    TextStyle titleLarge;
    TextStyle titleMedium;
    TextStyle titleSmall;
    TextStyle bodyLarge;
    TextStyle bodyMedium;
    TextStyle bodySmall;
};

// Every value the look of the application is made of, for one brightness.
struct ThemeTokens {
    Brightness brightness = Brightness::Light;
    ColorScheme scheme;
    KitColors kit;

    QColor primaryColor;  // the brand colour, AppColors::mainColor()
    QColor hintColor;
    QColor scaffoldBackground;
    QColor canvasColor;
    QColor textColor;  // black at 87% in the light theme, white in the dark one

    QColor appBarBackground;
    QColor appBarForeground;
    QColor dialogBackground;
    QColor dialogText;
    QColor sheetBackground;
    QColor popupBackground;
    QColor popupText;
    QColor snackBarBackground;
    QColor snackBarText;
    QColor tooltipBackground;
    QColor tooltipText;
    QColor divider;
    QColor searchBarBackground;
    QColor searchBarText;
    QColor searchBarHint;
    QColor chipBackground;
    QColor chipSelected;
    QColor chipText;
    QColor checkboxFill;
    QColor checkboxUnselectedFill;
    QColor navigationBarBackground;
    QColor tabIndicator;
    // The outline of the control that has the keyboard focus; it stands out against white,
    // the brand fill and the dark surfaces alike.
    QColor focusRing;
    // The surface of cards and of the panels raised on the sheet.
    QColor cardColor;

    int cardRadius = 16;
    int listTileRadius = 12;
    int inputRadius = 15;
    int elevatedButtonRadius = 12;
    int textButtonRadius = 16;
    int outlinedButtonRadius = 10;
    int dialogRadius = 20;
    int sheetRadius = 20;
    int popupRadius = 12;
    int snackBarRadius = 12;
    int tooltipRadius = 8;
    int chipRadius = 8;
    int checkboxRadius = 6;
    int iconSize = 20;

    int appBarTitleSize = 20;
    int buttonTextSize = 16;
    int outlinedButtonTextSize = 14;
    int dialogTitleSize = 20;
    int bodyTextSize = 16;
    int tooltipTextSize = 14;
    int chipTextSize = 14;

    QString fontFamily;
    TypeScale textTheme;
    DriskMarkdownThemeData markdown;
};

}  // namespace framework

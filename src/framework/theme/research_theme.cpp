#include "framework/theme/research_theme.h"

#include "framework/constants/app_colors.h"
#include "framework/extensions/text_style_extension.h"

namespace framework {

namespace {

QColor withAlphaF(QColor color, double opacity) {
    color.setAlphaF(opacity);
    return color;
}

// Style sheets take rgba() with an alpha from 0 to 255.
QString css(const QColor& c) {
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue())
        .arg(c.alpha());
}

ColorScheme lightScheme() {
    return {.primary = AppColors::mainColor(),
            .onPrimary = QColor(0xFFFFFF),
            .primaryContainer = QColor(0xDCE9FF),
            .onPrimaryContainer = QColor(0x1D4FA6),
            .secondary = QColor(0x565E71),
            .onSecondary = QColor(0xFFFFFF),
            .secondaryContainer = QColor(0xDAE2F9),
            .onSecondaryContainer = QColor(0x131C2B),
            .tertiary = QColor(0x705575),
            .tertiaryContainer = QColor(0xFAD8FD),
            .onTertiaryContainer = QColor(0x28132E),
            .surface = QColor(0xEAF1FF),
            .surfaceContainerLowest = QColor(0xFFFFFF),
            .surfaceContainerLow = QColor(0xF2F6FF),
            .surfaceContainer = QColor(0xEAF1FF),
            .surfaceContainerHigh = QColor(0xE3EDFF),
            .surfaceContainerHighest = QColor(0xD8E7FF),
            .onSurface = QColor(0x1A2332),
            .onSurfaceVariant = QColor(0x4A5568),
            .outline = QColor(0xD1D9E6),
            .outlineVariant = QColor(0xE8EDF3),
            .error = QColor(0xBA1A1A),
            .onError = QColor(0xFFFFFF),
            .errorContainer = QColor(0xFFDAD6),
            .onErrorContainer = QColor(0x410002),
            .onBackground = QColor(0x1A2332),
            .shadow = QColor(0, 0, 0, 31)};
}

// The tonal scheme that the brand colour seeds for a dark brightness.
ColorScheme darkScheme() {
    return {.primary = QColor(0xAEC6FF),
            .onPrimary = QColor(0x002E69),
            .primaryContainer = QColor(0x004494),
            .onPrimaryContainer = QColor(0xD8E2FF),
            .secondary = QColor(0xBEC6DC),
            .onSecondary = QColor(0x283141),
            .secondaryContainer = QColor(0x3E4759),
            .onSecondaryContainer = QColor(0xDAE2F9),
            .tertiary = QColor(0xDDBCE0),
            .tertiaryContainer = QColor(0x573E5C),
            .onTertiaryContainer = QColor(0xFAD8FD),
            .surface = QColor(0x111318),
            .surfaceContainerLowest = QColor(0x0C0E13),
            .surfaceContainerLow = QColor(0x191C20),
            .surfaceContainer = QColor(0x1D2024),
            .surfaceContainerHigh = QColor(0x282A2F),
            .surfaceContainerHighest = QColor(0x33353A),
            .onSurface = QColor(0xE2E2E9),
            .onSurfaceVariant = QColor(0xC4C6D0),
            .outline = QColor(0x8E9099),
            .outlineVariant = QColor(0x44474F),
            .error = QColor(0xFFB4AB),
            .onError = QColor(0x690005),
            .errorContainer = QColor(0x93000A),
            .onErrorContainer = QColor(0xFFDAD6),
            .onBackground = QColor(0xE2E2E9),
            .shadow = QColor(0, 0, 0, 31)};
}

}  // namespace

ThemeTokens themeTokens(Brightness brightness) {
    const bool light = brightness == Brightness::Light;
    ThemeTokens t;
    t.brightness = brightness;
    t.scheme = light ? lightScheme() : darkScheme();
    const KitColors& k = t.kit;
    const QColor black87 = withAlphaF(k.black, 0.87);
    const QColor darkSurface(0x1E1E1E);
    const QColor darkRaised(0x2C2C2C);

    t.primaryColor = AppColors::mainColor();
    t.hintColor = QColor(0x7BB662);
    t.scaffoldBackground = light ? QColor(0xEAF1FF) : QColor(0x121212);
    t.canvasColor = t.scaffoldBackground;
    t.textColor = light ? black87 : k.white;

    t.appBarBackground = light ? QColor(0xEAF1FF) : darkSurface;
    t.appBarForeground = light ? black87 : k.white;
    t.dialogBackground = light ? k.white : darkSurface;
    t.dialogText = t.textColor;
    t.sheetBackground = light ? k.white : darkSurface;
    t.popupBackground = light ? k.white : darkRaised;
    t.popupText = t.textColor;
    t.snackBarBackground = light ? QColor(0x323232) : k.white;
    t.snackBarText = light ? k.white : k.black;
    t.tooltipBackground = light ? k.grey800 : QColor(0xEEEEEE);
    t.tooltipText = light ? k.white : k.black;
    t.divider = light ? k.grey300 : darkRaised;
    t.searchBarBackground = light ? QColor(0xEAF1FF) : k.grey800;
    t.searchBarText = t.textColor;
    t.searchBarHint = light ? k.grey600 : k.grey400;
    t.chipBackground = light ? QColor(0xEAF1FF) : k.grey800;
    t.chipSelected = withAlphaF(t.primaryColor, 0.2);
    t.chipText = t.textColor;
    t.checkboxFill = t.primaryColor;
    t.checkboxUnselectedFill = light ? k.white : darkRaised;
    t.navigationBarBackground = light ? k.white : darkSurface;
    t.tabIndicator = QColor(0xD8E7FF);
    t.focusRing = light ? t.primaryColor.darker(250) : t.primaryColor.lighter(150);
    t.cardColor = light ? k.white : darkRaised;

    const QStringList families = defaultFontFamilies();
    t.fontFamily = families.join(QStringLiteral("\",\""));
    const auto role = [&](double size, int weight) {
        return TextStyle{
            .color = t.scheme.onSurface, .size = size, .weight = weight, .families = families};
    };
    t.textTheme = {.headlineLarge = role(32, 400),
                   .headlineMedium = role(28, 400),
                   .headlineSmall = role(24, 400),
                   .titleLarge = role(22, 400),
                   .titleMedium = role(16, 500),
                   .titleSmall = role(14, 500),
                   .bodyLarge = role(16, 400),
                   .bodyMedium = role(14, 400),
                   .bodySmall = role(12, 400)};
    t.markdown = light ? DriskMarkdownThemeData::light() : DriskMarkdownThemeData::dark();
    return t;
}

QPalette buildPalette(const ThemeTokens& t) {
    QPalette p;
    const ColorScheme& s = t.scheme;
    p.setColor(QPalette::Window, t.scaffoldBackground);
    p.setColor(QPalette::WindowText, s.onSurface);
    p.setColor(QPalette::Base, s.surfaceContainerLowest);
    p.setColor(QPalette::AlternateBase, s.surfaceContainerLow);
    p.setColor(QPalette::Text, s.onSurface);
    p.setColor(QPalette::PlaceholderText, withAlphaF(t.kit.grey, 0.7));
    p.setColor(QPalette::Button, s.surfaceContainerLowest);
    p.setColor(QPalette::ButtonText, s.onSurface);
    p.setColor(QPalette::Highlight, t.primaryColor);
    p.setColor(QPalette::HighlightedText, s.onPrimary);
    p.setColor(QPalette::Link, t.primaryColor);
    p.setColor(QPalette::ToolTipBase, t.tooltipBackground);
    p.setColor(QPalette::ToolTipText, t.tooltipText);
    p.setColor(QPalette::Shadow, s.shadow);
    p.setColor(QPalette::Mid, s.outline);
    p.setColor(QPalette::Disabled, QPalette::Text, withAlphaF(s.onSurface, 0.38));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, withAlphaF(s.onSurface, 0.38));
    p.setColor(QPalette::Disabled, QPalette::WindowText, withAlphaF(s.onSurface, 0.38));
    return p;
}

QString focusRingBorder(const ThemeTokens& t) {
    return QStringLiteral("border: 2px solid %1;").arg(css(t.focusRing));
}

QString buildStyleSheet(const ThemeTokens& t) {
    const ColorScheme& s = t.scheme;
    const KitColors& k = t.kit;
    QString sheet;
    auto rule = [&sheet](const QString& selector, const QString& body) {
        sheet += selector + QStringLiteral(" { ") + body + QStringLiteral(" }\n");
    };
    rule(QStringLiteral("QWidget"), QStringLiteral("font-family: \"%1\";").arg(t.fontFamily));
    // Plain push and tool buttons get their focus ring from FocusRingStyle: a border here would
    // turn a focused one into a smaller style-sheet box.
    rule(QStringLiteral("QDialog"), QStringLiteral("background: %1; color: %2;")
                                        .arg(css(t.dialogBackground), css(t.dialogText)));
    rule(QStringLiteral("QDialog QLabel[kitRole=\"dialogTitle\"]"),
         QStringLiteral("font-size: %1px; font-weight: 700; color: %2;")
             .arg(t.dialogTitleSize)
             .arg(css(t.dialogText)));
    rule(QStringLiteral("QMenu"), QStringLiteral("background: %1; color: %2; border-radius: %3px; "
                                                 "font-size: %4px;")
                                      .arg(css(t.popupBackground), css(t.popupText))
                                      .arg(t.popupRadius)
                                      .arg(t.bodyTextSize));
    rule(QStringLiteral("QToolTip"),
         QStringLiteral("background: %1; color: %2; border: none; border-radius: %3px; "
                        "font-size: %4px;")
             .arg(css(t.tooltipBackground), css(t.tooltipText))
             .arg(t.tooltipRadius)
             .arg(t.tooltipTextSize));
    rule(QStringLiteral("QFrame[frameShape=\"4\"], QFrame[frameShape=\"5\"]"),
         QStringLiteral("color: %1;").arg(css(t.divider)));
    // Buttons in the brand fill with white text and glyphs: raised ones, and filled ones the
    // size of an outlined one.
    const auto brandButton = [&](const QString& kind, int radius, int minHeight, int minWidth,
                                 int textSize, int padding) {
        rule(QStringLiteral("QPushButton[kitButton=\"%1\"]").arg(kind),
             QStringLiteral("background: %1; color: %2; border: none; border-radius: %3px; "
                            "min-height: %4px; min-width: %5px; font-size: %6px; "
                            "font-weight: 600; padding: 0 %7px;")
                 .arg(css(t.primaryColor), css(k.white))
                 .arg(radius)
                 .arg(minHeight)
                 .arg(minWidth)
                 .arg(textSize)
                 .arg(padding));
    };
    brandButton(QStringLiteral("elevated"), t.elevatedButtonRadius, 48, 64, t.buttonTextSize, 12);
    brandButton(QStringLiteral("filled"), t.outlinedButtonRadius, 36, 56, t.outlinedButtonTextSize,
                14);
    rule(QStringLiteral("QPushButton[kitButton=\"elevated\"]:disabled, "
                        "QPushButton[kitButton=\"filled\"]:disabled"),
         QStringLiteral("background: %1; color: %2;")
             .arg(css(withAlphaF(s.onSurface, 0.12)), css(withAlphaF(s.onSurface, 0.38))));
    // Focus outlines: a ring in its own colour around the button, the box and the field.
    rule(QStringLiteral("QPushButton[kitButton=\"elevated\"]:focus"),
         QStringLiteral("border: 3px solid %1;").arg(css(t.focusRing)));
    rule(QStringLiteral("QPushButton[kitButton=\"text\"]"),
         QStringLiteral("background: transparent; border: none; border-radius: %1px; "
                        "min-height: 40px; min-width: 64px; font-size: %2px; font-weight: 500;")
             .arg(t.textButtonRadius)
             .arg(t.buttonTextSize));
    rule(QStringLiteral("QPushButton[kitButton=\"outlined\"]"),
         QStringLiteral("background: transparent; color: %1; border: 1px solid %1; "
                        "border-radius: %2px; min-height: 36px; min-width: 56px; "
                        "font-size: %3px; font-weight: 600; padding: 0 12px;")
             .arg(css(t.primaryColor))
             .arg(t.outlinedButtonRadius)
             .arg(t.outlinedButtonTextSize));
    rule(QStringLiteral("QPushButton[kitButton=\"text\"]:focus, "
                        "QPushButton[kitButton=\"outlined\"]:focus, "
                        "QPushButton[kitButton=\"filled\"]:focus"),
         focusRingBorder(t));
    rule(QStringLiteral("QLineEdit, QPlainTextEdit"),
         QStringLiteral("background: transparent; color: %1;").arg(css(s.onSurface)));
    // The style draws a framed field's frame from the field's background, which the rule above
    // makes transparent: the frame is drawn here instead, in the colour the style gives the frames
    // of other fields. A field without a frame (a composer in a box, a spin box's own line) keeps
    // none.
    rule(QStringLiteral("QLineEdit[frame=\"true\"], QPlainTextEdit[frameShape=\"6\"]"),
         QStringLiteral("border: 1px solid %1; border-radius: 4px; padding: 1px;")
             .arg(css(t.scaffoldBackground.darker(140))));
    rule(QStringLiteral("QLineEdit[frame=\"true\"]:focus, QPlainTextEdit[frameShape=\"6\"]:focus"),
         QStringLiteral("border-color: %1;").arg(css(t.focusRing)));
    rule(QStringLiteral("QLineEdit[kitInput=\"outlined\"], QPlainTextEdit[kitInput=\"outlined\"]"),
         QStringLiteral("border: 1px solid %1; border-radius: %2px; padding: 10px;")
             .arg(css(withAlphaF(k.white, 0.2)))
             .arg(5));
    rule(QStringLiteral("QLineEdit[kitInput=\"outlined\"]:focus, "
                        "QPlainTextEdit[kitInput=\"outlined\"]:focus"),
         focusRingBorder(t));
    rule(QStringLiteral("QLineEdit[kitInput=\"underline\"], "
                        "QPlainTextEdit[kitInput=\"underline\"]"),
         QStringLiteral("border: none; border-bottom: 1px solid %1; "
                        "border-top-left-radius: 4px; border-top-right-radius: 4px;")
             .arg(css(withAlphaF(k.grey, 0.4))));
    rule(QStringLiteral("QLineEdit[kitInput=\"underline\"]:focus, "
                        "QPlainTextEdit[kitInput=\"underline\"]:focus"),
         QStringLiteral("border-bottom: 2px solid %1;").arg(css(t.focusRing)));
    rule(QStringLiteral("QLineEdit[kitInput=\"plain\"], QPlainTextEdit[kitInput=\"plain\"]"),
         QStringLiteral("border: none; padding: 0;"));
    rule(QStringLiteral("QTabBar::tab"),
         QStringLiteral("color: %1; font-size: 16px; font-weight: 500; border: none; "
                        "padding: 8px 16px;")
             .arg(css(k.grey600)));
    rule(QStringLiteral("QTabBar::tab:selected"),
         QStringLiteral("color: %1; font-weight: 600; background: %2; border-radius: 12px;")
             .arg(css(t.primaryColor), css(t.tabIndicator)));
    rule(QStringLiteral("QCheckBox::indicator"),
         QStringLiteral("width: 16px; height: 16px; border: 2px solid %1; border-radius: %2px; "
                        "background: %3;")
             .arg(css(k.black))
             .arg(t.checkboxRadius)
             .arg(css(t.checkboxUnselectedFill)));
    // The tick is white on the fill in both brightnesses.
    rule(QStringLiteral("QCheckBox::indicator:checked"),
         QStringLiteral("background: %1; border-color: %1; "
                        "image: url(:/assets/images/checkbox_check.svg);")
             .arg(css(t.checkboxFill)));
    rule(QStringLiteral("QCheckBox:focus"),
         QStringLiteral("border: 2px solid %1; border-radius: 4px;").arg(css(t.focusRing)));
    rule(QStringLiteral("QRadioButton::indicator"),
         QStringLiteral("width: 14px; height: 14px; border-radius: 9px; border: 2px solid %1;")
             .arg(css(k.grey400)));
    rule(QStringLiteral("QRadioButton::indicator:checked"),
         QStringLiteral("border-color: %1; background: qradialgradient(cx:0.5, cy:0.5, "
                        "radius:0.5, fx:0.5, fy:0.5, stop:0 %1, stop:0.5 %1, stop:0.6 "
                        "transparent);")
             .arg(css(t.primaryColor)));
    rule(QStringLiteral("QSlider::groove:horizontal"),
         QStringLiteral("height: 4px; background: %1; border-radius: 2px;")
             .arg(css(s.surfaceContainerHighest)));
    rule(QStringLiteral("QSlider::handle:horizontal"),
         QStringLiteral("width: 16px; height: 16px; margin: -6px 0; border-radius: 8px; "
                        "background: %1;")
             .arg(css(t.primaryColor)));
    // The keyboard's place: the same 16 px handle, ringed in the text colour.
    rule(QStringLiteral("QSlider::handle:horizontal:focus"),
         QStringLiteral("width: 12px; height: 12px; border: 2px solid %1;").arg(css(s.onSurface)));
    rule(QStringLiteral("QLabel[kitRole=\"hint\"]"),
         QStringLiteral("color: %1;").arg(css(k.grey600)));
    return sheet;
}

ResearchThemeData theme(Brightness brightness) {
    ResearchThemeData data;
    data.tokens = themeTokens(brightness);
    data.palette = buildPalette(data.tokens);
    data.styleSheet = buildStyleSheet(data.tokens);
    return data;
}

}  // namespace framework

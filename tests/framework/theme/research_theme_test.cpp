#include "framework/theme/research_theme.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>

#include "framework/extensions/text_style_extension.h"
#include "framework/screen/background/background_glow.h"
#include "framework/theme/app_theme.h"
#include "framework/theme/ui_theme.h"
#include "support/print_to.h"

namespace {

using framework::Brightness;

TEST(ResearchThemeTest, LightSchemeTakesTheBrandRolesAndDarkKeepsTheGeneratedOne) {
    const auto light = framework::ResearchTheme::lightTheme();
    const auto dark = framework::ResearchTheme::darkTheme();
    EXPECT_EQ(light.tokens.scheme.primary, QColor(0x438AFF));
    EXPECT_EQ(light.tokens.scheme.surface, QColor(0xEAF1FF));
    EXPECT_EQ(light.tokens.scheme.onSurface, QColor(0x1A2332));
    EXPECT_NE(dark.tokens.scheme.primary, QColor(0x438AFF));
    // The brand colour stays the primary colour of both.
    EXPECT_EQ(light.tokens.primaryColor, QColor(0x438AFF));
    EXPECT_EQ(dark.tokens.primaryColor, QColor(0x438AFF));
    EXPECT_EQ(light.tokens.scaffoldBackground, QColor(0xEAF1FF));
    EXPECT_EQ(dark.tokens.scaffoldBackground, QColor(0x121212));
    EXPECT_EQ(light.palette.color(QPalette::Window), QColor(0xEAF1FF));
    EXPECT_EQ(dark.palette.color(QPalette::Window), QColor(0x121212));
}

TEST(ResearchThemeTest, ComponentColoursSwitchWithTheBrightness) {
    const auto l = framework::themeTokens(Brightness::Light);
    const auto d = framework::themeTokens(Brightness::Dark);
    struct Case {
        const char* what;
        QColor light, dark, wantLight, wantDark;
    } cases[] = {
        {"app bar", l.appBarBackground, d.appBarBackground, QColor(0xEAF1FF), QColor(0x1E1E1E)},
        {"dialog", l.dialogBackground, d.dialogBackground, Qt::white, QColor(0x1E1E1E)},
        {"sheet", l.sheetBackground, d.sheetBackground, Qt::white, QColor(0x1E1E1E)},
        {"popup", l.popupBackground, d.popupBackground, Qt::white, QColor(0x2C2C2C)},
        {"snack bar", l.snackBarBackground, d.snackBarBackground, QColor(0x323232), Qt::white},
        {"tooltip", l.tooltipBackground, d.tooltipBackground, QColor(0x424242), QColor(0xEEEEEE)},
        {"divider", l.divider, d.divider, QColor(0xE0E0E0), QColor(0x2C2C2C)},
        {"search bar", l.searchBarBackground, d.searchBarBackground, QColor(0xEAF1FF),
         QColor(0x424242)},
        {"chip", l.chipBackground, d.chipBackground, QColor(0xEAF1FF), QColor(0x424242)},
        {"checkbox", l.checkboxUnselectedFill, d.checkboxUnselectedFill, Qt::white,
         QColor(0x2C2C2C)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.light, c.wantLight) << c.what;
        EXPECT_EQ(c.dark, c.wantDark) << c.what;
    }
    EXPECT_EQ(l.markdown, framework::DriskMarkdownThemeData::light());
    EXPECT_EQ(d.markdown, framework::DriskMarkdownThemeData::dark());
}

TEST(ResearchThemeTest, StyleSheetCarriesTheTokensAndNoOtherBrandSpelling) {
    const auto light = framework::ResearchTheme::lightTheme();
    EXPECT_TRUE(light.styleSheet.contains(QStringLiteral("rgba(67,138,255,255)")));
    EXPECT_TRUE(light.styleSheet.contains(QStringLiteral("border-radius: 12px")));
    EXPECT_NE(light.styleSheet, framework::ResearchTheme::darkTheme().styleSheet);
}

TEST(ResearchThemeTest, MarkdownLerpBlendsColoursAndNumbers) {
    const auto a = framework::DriskMarkdownThemeData::light();
    auto b = framework::DriskMarkdownThemeData::dark();
    b.bodyLineHeight = 2.0;
    EXPECT_EQ(a.lerp(b, 0).bodyLineHeight, 1.6);
    EXPECT_EQ(a.lerp(b, 1).bodyLineHeight, 2.0);
    EXPECT_EQ(a.lerp(b, 1).codeBackground, b.codeBackground);
    EXPECT_EQ(a.lerp(std::nullopt, 0.5), a);
    const auto half = a.lerp(b, 0.5);
    EXPECT_NEAR(half.codeBackground.red(), (0xF0 + 0x31) / 2.0, 1);
}

TEST(DefaultFontTest, NamedFamilyKeptAndEmptyGetsTheDefaultWithACjkFallback) {
    QFont named;
    named.setFamilies({QStringLiteral("DejaVu Sans")});
    EXPECT_EQ(framework::withDefaultFont(named).families(), named.families());

    const QFont defaulted = framework::withDefaultFont(QFont());
    ASSERT_FALSE(defaulted.families().isEmpty());
    EXPECT_EQ(defaulted.families().first(), QStringLiteral("微软雅黑"));
    if (!QFontDatabase::families().contains(QStringLiteral("微软雅黑"))) {
        // Without the fallback every Chinese glyph would be a box.
        ASSERT_GE(defaulted.families().size(), 2);
        EXPECT_TRUE(QFontDatabase::families().contains(defaulted.families().at(1)));
    }
}

TEST(AppThemeTest, InstallingAThemeHandsPaletteAndStyleToTheApplication) {
    QLabel label(QStringLiteral("x"));
    auto& theme = framework::AppTheme::instance();
    int changes = 0;
    auto connection = QObject::connect(&theme, &framework::AppTheme::changed, [&] { ++changes; });
    theme.install(Brightness::Dark);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(0x121212));
    EXPECT_EQ(label.palette().color(QPalette::Window), QColor(0x121212));
    EXPECT_EQ(framework::AppTheme::tokens().dialogBackground, QColor(0x1E1E1E));
    theme.install(Brightness::Light);
    QApplication::processEvents();
    EXPECT_EQ(label.palette().color(QPalette::Window), QColor(0xEAF1FF));
    EXPECT_EQ(changes, 2);
    QObject::disconnect(connection);
}

TEST(UIThemeTest, GlassConstants) {
    ASSERT_EQ(framework::UITheme::mainShadow().size(), 2);
    EXPECT_EQ(framework::UITheme::mainShadow()[0].offset, QPointF(0, 12));
    EXPECT_EQ(framework::UITheme::mainShadow()[0].spreadRadius, -8);
    EXPECT_EQ(framework::UITheme::cardBg().alpha(), 180);
    EXPECT_EQ(framework::UITheme::mainRadius(), 24);
}

TEST(BackgroundGlowTest, CirclesSizedByWidthAndPlacedByBothSides) {
    const auto circles = framework::BackgroundGlow::circles(QSizeF(1000, 500));
    ASSERT_EQ(circles.size(), 3);
    EXPECT_EQ(circles[0].rect, QRectF(-200, -100, 600, 600));
    EXPECT_EQ(circles[1].rect, QRectF(1250 - 700, 150, 700, 700));
    EXPECT_EQ(circles[2].rect, QRectF(200, 650 - 800, 800, 800));
    EXPECT_EQ(circles[0].color.alpha(), 60);
    EXPECT_EQ(circles[1].color, QColor(0x7D, 0xB5, 0xFF, 40));

    framework::BackgroundGlow glow;
    glow.resize(400, 300);
    const QImage image = glow.grab().toImage();
    // The top-left circle tints the pale fill towards the brand blue.
    EXPECT_LT(image.pixelColor(10, 10).red(), 0xEA);
    EXPECT_EQ(image.pixelColor(10, 10).blue(), 0xFF);
}

}  // namespace

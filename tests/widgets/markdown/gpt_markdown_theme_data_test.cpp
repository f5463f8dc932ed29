#include "widgets/markdown/gpt_markdown_theme_data.h"

#include <gtest/gtest.h>

#include <QFontInfo>

#include "framework/theme/app_theme.h"
#include "framework/theme/research_theme.h"
#include "support/print_to.h"

namespace {

using framework::Brightness;
using framework::TextStyle;
using widgets::GptMarkdownThemeData;

GptMarkdownThemeData derived(Brightness brightness) {
    return GptMarkdownThemeData::fromTheme(framework::themeTokens(brightness));
}

TEST(GptMarkdownThemeDataTest, BrightnessPicksThePaletteOfTheTable) {
    const GptMarkdownThemeData l = derived(Brightness::Light);
    const GptMarkdownThemeData d = derived(Brightness::Dark);
    EXPECT_EQ(l.brightness, Brightness::Light);
    EXPECT_EQ(d.brightness, Brightness::Dark);
    const struct {
        const char* field;
        QColor light, dark;
        QRgb wantLight, wantDark;
    } cases[] = {
        {"canvas", l.canvasColor, d.canvasColor, 0xFFF6F1E8, 0xFF18181B},
        {"table border", l.tableBorderColor, d.tableBorderColor, 0xFFD9CFC1, 0x14FFFFFF},
        {"accent soft", l.accentSoftColor, d.accentSoftColor, 0x1F8F6BA7, 0x1FB68BC9},
        {"strong text", l.strongTextColor, d.strongTextColor, 0xFF231F20, 0xFFF2E7CF},
        {"inline code", l.inlineCodeBackgroundColor, d.inlineCodeBackgroundColor, 0x1F8F6BA7,
         0x26B68BC9},
        {"code border", l.codeBorderColor, d.codeBorderColor, 0xFFE3D9CE, 0x0FFFFFFF},
        {"table stripe", l.tableStripeColor, d.tableStripeColor, 0xFFF8F4EE, 0x05FFFFFF},
        {"quote background", l.quoteBackgroundColor, d.quoteBackgroundColor, 0xFFFAF7F2,
         0x142A2A31},
        {"callout background", l.calloutBackgroundColor, d.calloutBackgroundColor, 0xFFF7F2EA,
         0x18232A31},
        {"tip", l.tipColor, d.tipColor, 0xFFB07D35, 0xFFF0D7A0},
        {"important", l.importantColor, d.importantColor, 0xFFB04A4A, 0xFFE57A7A},
        {"rule", l.ruleColor, d.ruleColor, 0xFFD9CFC1, 0x14FFFFFF},
        {"link hover", l.linkHoverTextColor, d.linkHoverTextColor, 0xFF6E4D87, 0xFFE0BDF0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.light.rgba(), c.wantLight) << c.field;
        EXPECT_EQ(c.dark.rgba(), c.wantDark) << c.field;
    }
    EXPECT_EQ(l.ruleThickness, 1.0);
    EXPECT_EQ(l.ruleInsets, QMarginsF());
}

TEST(GptMarkdownThemeDataTest, TextStylesAreTypeScaleRolesWithColourHeightAndExtras) {
    for (const Brightness brightness : {Brightness::Light, Brightness::Dark}) {
        const GptMarkdownThemeData t = derived(brightness);
        const struct {
            const char* field;
            const TextStyle& style;
            double size;
            QColor color;
            double height;
            int weight;
            bool italic;
        } cases[] = {
            {"heading 1", t.heading1Style, 32, t.strongTextColor, 1.12, 600, false},
            {"heading 2", t.heading2Style, 28, t.accentColor, 1.16, 600, false},
            {"heading 3", t.heading3Style, 24, t.strongTextColor, 1.2, 600, false},
            {"heading 4", t.heading4Style, 22, t.strongTextColor, 1.28, 600, false},
            {"heading 5", t.heading5Style, 16, t.mutedTextColor, 1.3, 500, false},
            {"heading 6", t.heading6Style, 14, t.subtleTextColor, 1.3, 500, false},
            {"body", t.bodyStyle, 16, t.bodyTextColor, 1.7, 400, false},
            {"quote", t.quoteStyle, 16, t.mutedTextColor, 1.75, 400, true},
            {"code", t.codeStyle, 14, t.codeTextColor, 1.6, 400, false},
            {"table header", t.tableHeaderStyle, 14, t.strongTextColor, 1.35, 600, false},
            {"table cell", t.tableCellStyle, 14, t.bodyTextColor, 1.65, 400, false},
            {"ordered marker", t.orderedMarkerStyle, 16, t.accentColor, 1.7, 600, false},
        };
        for (const auto& c : cases) {
            EXPECT_EQ(c.style.size, c.size) << c.field;
            EXPECT_EQ(c.style.color, c.color) << c.field;
            EXPECT_DOUBLE_EQ(c.style.height, c.height) << c.field;
            EXPECT_EQ(c.style.weight, c.weight) << c.field;
            EXPECT_EQ(c.style.italic, c.italic) << c.field;
        }
        EXPECT_DOUBLE_EQ(t.heading1Style.letterSpacing, -0.2);
        EXPECT_EQ(&t.headingStyle(3), &t.heading3Style);
    }
}

TEST(GptMarkdownThemeDataTest, CodeIsDrawnInAMonospaceFontWithTheThemeFamiliesBehindIt) {
    const GptMarkdownThemeData t = derived(Brightness::Light);
    ASSERT_FALSE(t.codeStyle.families.isEmpty());
    EXPECT_EQ(t.codeStyle.families.first(), widgets::codeFontFamily());
    EXPECT_EQ(t.codeStyle.families.mid(1), t.bodyStyle.families);
    EXPECT_TRUE(QFontInfo(t.codeStyle.font()).fixedPitch())
        << QFontInfo(t.codeStyle.font()).family().toStdString();
}

TEST(GptMarkdownThemeDataTest, LerpBlendsColoursAndTakesTheOtherBrightnessFromHalfway) {
    const GptMarkdownThemeData l = derived(Brightness::Light);
    const GptMarkdownThemeData d = derived(Brightness::Dark);
    EXPECT_EQ(l.lerp(std::nullopt, 0.7), l);
    EXPECT_EQ(l.lerp(d, 0.0), l);
    EXPECT_EQ(l.lerp(d, 1.0), d);
    const GptMarkdownThemeData half = l.lerp(d, 0.5);
    EXPECT_EQ(half.brightness, Brightness::Dark);
    EXPECT_EQ(l.lerp(d, 0.49).brightness, Brightness::Light);
    // FFF6F1E8 and FF18181B meet halfway.
    EXPECT_EQ(half.canvasColor.rgba(), 0xFF878582u);
    EXPECT_DOUBLE_EQ(half.bodyStyle.size, 16);
}

TEST(GptMarkdownThemeTest, FollowsTheInstalledApplicationTheme) {
    auto& theme = framework::AppTheme::instance();
    const Brightness before = theme.brightness();
    theme.install(Brightness::Dark);
    EXPECT_EQ(widgets::GptMarkdownTheme::of(), derived(Brightness::Dark));
    theme.install(Brightness::Light);
    EXPECT_EQ(widgets::GptMarkdownTheme::of(), derived(Brightness::Light));
    theme.install(before);
}

TEST(GptMarkdownThemeTest, SourceBadgeFallsBackToTheSurfaceColour) {
    for (const Brightness brightness : {Brightness::Light, Brightness::Dark}) {
        const auto tokens = framework::themeTokens(brightness);
        EXPECT_EQ(widgets::sourceBadgeColor(tokens), tokens.scheme.surface);
    }
}

}  // namespace

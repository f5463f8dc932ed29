#include "widgets/markdown/gpt_markdown_theme_data.h"

#include <QFontDatabase>
#include <algorithm>

#include "framework/theme/app_theme.h"

namespace widgets {

using framework::TextStyle;

namespace {

QColor argb(QRgb value) { return QColor::fromRgba(value); }

struct StyleExtras {
    std::optional<int> weight;
    bool italic = false;
    std::optional<QStringList> families;
    double letterSpacing = 0;
};

TextStyle resolveStyle(TextStyle base, const QColor& color, double height,
                       const StyleExtras& extras = {}) {
    base.color = color;
    base.height = height;
    if (extras.weight) base.weight = *extras.weight;
    if (extras.italic) base.italic = true;
    if (extras.families) base.families = *extras.families;
    if (extras.letterSpacing != 0) base.letterSpacing = extras.letterSpacing;
    return base;
}

QColor lerpColor(const QColor& a, const QColor& b, double t) {
    if (!a.isValid() || !b.isValid()) return t < 0.5 ? a : b;
    const auto mix = [t](int x, int y) { return qRound(x + (y - x) * t); };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()),
                  mix(a.alpha(), b.alpha()));
}

double lerpValue(double a, double b, double t) { return a + (b - a) * t; }

TextStyle lerpStyle(const TextStyle& a, const TextStyle& b, double t) {
    TextStyle out = t < 0.5 ? a : b;
    out.color = lerpColor(a.color, b.color, t);
    out.size = lerpValue(a.size, b.size, t);
    out.weight =
        std::clamp(int(std::lround(lerpValue(a.weight, b.weight, t) / 100.0)) * 100, 100, 900);
    out.height = lerpValue(a.height, b.height, t);
    out.letterSpacing = lerpValue(a.letterSpacing, b.letterSpacing, t);
    out.decorationColor = lerpColor(a.decorationColor, b.decorationColor, t);
    out.background = lerpColor(a.background, b.background, t);
    return out;
}

}  // namespace

QString codeFontFamily() {
    static const QString family = [] {
        const QString jetBrains = QStringLiteral("JetBrains Mono");
        if (QFontDatabase::families().contains(jetBrains)) return jetBrains;
        return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    }();
    return family;
}

QColor sourceBadgeColor(const framework::ThemeTokens& theme) { return theme.scheme.surface; }

GptMarkdownThemeData GptMarkdownThemeData::fromTheme(const framework::ThemeTokens& theme) {
    const bool dark = theme.brightness == framework::Brightness::Dark;
    const auto pick = [dark](QRgb light, QRgb darkValue) { return argb(dark ? darkValue : light); };
    GptMarkdownThemeData d;
    d.brightness = theme.brightness;
    d.canvasColor = pick(0xFFF6F1E8, 0xFF18181B);
    d.tableBackgroundColor = pick(0xFFFFFCF8, 0xFF232328);
    d.codeHeaderColor = pick(0xFFF0E8DE, 0xFF2A2A31);
    d.raisedSurfaceColor = pick(0xFFFFFFFF, 0xFF2E2E36);
    d.tableBorderColor = pick(0xFFD9CFC1, 0x14FFFFFF);
    d.quoteBorderColor = pick(0xFFE9DED1, 0x0DFFFFFF);
    d.accentColor = pick(0xFF8F6BA7, 0xFFB68BC9);
    d.accentSoftColor = pick(0x1F8F6BA7, 0x1FB68BC9);
    d.strongTextColor = pick(0xFF231F20, 0xFFF2E7CF);
    d.bodyTextColor = pick(0xFF403A39, 0xFFD7D7D7);
    d.mutedTextColor = pick(0xFF6B625E, 0xFF9A9AA3);
    d.subtleTextColor = pick(0xFF8B837B, 0xFF7D7D86);
    d.inlineCodeBackgroundColor = pick(0x1F8F6BA7, 0x26B68BC9);
    d.codeBackgroundColor = pick(0xFFF3EEE7, 0xFF202026);
    d.codeTextColor = pick(0xFF2C2A2A, 0xFFD6D3D1);
    d.codeMutedColor = pick(0xFF7F786F, 0xFF8D8D96);
    d.codeBorderColor = pick(0xFFE3D9CE, 0x0FFFFFFF);
    d.tableHeaderBackgroundColor = pick(0xFFF1EBE2, 0xFF2B2B31);
    d.tableStripeColor = pick(0xFFF8F4EE, 0x05FFFFFF);
    d.tableGridColor = pick(0xFFE1D7CA, 0x12FFFFFF);
    d.quoteBackgroundColor = pick(0xFFFAF7F2, 0x142A2A31);
    d.quoteBarColor = pick(0xFF8F6BA7, 0xFFB68BC9);
    d.calloutBackgroundColor = pick(0xFFF7F2EA, 0x18232A31);
    d.calloutBorderColor = pick(0xFFDCCFBF, 0x22FFFFFF);
    d.noteColor = pick(0xFF8F6BA7, 0xFFB68BC9);
    d.tipColor = pick(0xFFB07D35, 0xFFF0D7A0);
    d.warningColor = pick(0xFFC06D2C, 0xFFE7B15E);
    d.importantColor = pick(0xFFB04A4A, 0xFFE57A7A);
    d.bulletColor = pick(0xFF8F6BA7, 0xFFB68BC9);
    d.orderedMarkerColor = pick(0xFF8F6BA7, 0xFFB68BC9);
    d.ruleThickness = 1.0;
    d.ruleColor = pick(0xFFD9CFC1, 0x14FFFFFF);
    d.ruleInsets = {};
    d.linkTextColor = pick(0xFF8F6BA7, 0xFFB68BC9);
    d.linkHoverTextColor = pick(0xFF6E4D87, 0xFFE0BDF0);

    const framework::TypeScale& s = theme.textTheme;
    d.heading1Style = resolveStyle(s.headlineLarge, d.strongTextColor, 1.12,
                                   {.weight = 600, .letterSpacing = -0.2});
    d.heading2Style = resolveStyle(s.headlineMedium, d.accentColor, 1.16, {.weight = 600});
    d.heading3Style = resolveStyle(s.headlineSmall, d.strongTextColor, 1.2, {.weight = 600});
    d.heading4Style = resolveStyle(s.titleLarge, d.strongTextColor, 1.28, {.weight = 600});
    d.heading5Style = resolveStyle(s.titleMedium, d.mutedTextColor, 1.3, {.weight = 500});
    d.heading6Style = resolveStyle(s.titleSmall, d.subtleTextColor, 1.3, {.weight = 500});
    d.bodyStyle = resolveStyle(s.bodyLarge, d.bodyTextColor, 1.7);
    d.quoteStyle = resolveStyle(s.bodyLarge, d.mutedTextColor, 1.75, {.italic = true});
    // The theme's families stay behind the code font, so CJK comments in code still draw.
    d.codeStyle = resolveStyle(s.bodyMedium, d.codeTextColor, 1.6,
                               {.families = QStringList{codeFontFamily()} + s.bodyMedium.families});
    d.tableHeaderStyle = resolveStyle(s.titleSmall, d.strongTextColor, 1.35, {.weight = 600});
    d.tableCellStyle = resolveStyle(s.bodyMedium, d.bodyTextColor, 1.65);
    d.orderedMarkerStyle = resolveStyle(s.bodyLarge, d.accentColor, 1.7, {.weight = 600});
    return d;
}

GptMarkdownThemeData GptMarkdownThemeData::lerp(const std::optional<GptMarkdownThemeData>& other,
                                                double t) const {
    if (!other) return *this;
    const GptMarkdownThemeData& o = *other;
    GptMarkdownThemeData out = t < 0.5 ? *this : o;
    QColor GptMarkdownThemeData::*colors[] = {
        &GptMarkdownThemeData::canvasColor,
        &GptMarkdownThemeData::tableBackgroundColor,
        &GptMarkdownThemeData::codeHeaderColor,
        &GptMarkdownThemeData::raisedSurfaceColor,
        &GptMarkdownThemeData::tableBorderColor,
        &GptMarkdownThemeData::quoteBorderColor,
        &GptMarkdownThemeData::accentColor,
        &GptMarkdownThemeData::accentSoftColor,
        &GptMarkdownThemeData::strongTextColor,
        &GptMarkdownThemeData::bodyTextColor,
        &GptMarkdownThemeData::mutedTextColor,
        &GptMarkdownThemeData::subtleTextColor,
        &GptMarkdownThemeData::inlineCodeBackgroundColor,
        &GptMarkdownThemeData::codeBackgroundColor,
        &GptMarkdownThemeData::codeTextColor,
        &GptMarkdownThemeData::codeMutedColor,
        &GptMarkdownThemeData::codeBorderColor,
        &GptMarkdownThemeData::tableHeaderBackgroundColor,
        &GptMarkdownThemeData::tableStripeColor,
        &GptMarkdownThemeData::tableGridColor,
        &GptMarkdownThemeData::quoteBackgroundColor,
        &GptMarkdownThemeData::quoteBarColor,
        &GptMarkdownThemeData::calloutBackgroundColor,
        &GptMarkdownThemeData::calloutBorderColor,
        &GptMarkdownThemeData::noteColor,
        &GptMarkdownThemeData::tipColor,
        &GptMarkdownThemeData::warningColor,
        &GptMarkdownThemeData::importantColor,
        &GptMarkdownThemeData::bulletColor,
        &GptMarkdownThemeData::orderedMarkerColor,
        &GptMarkdownThemeData::ruleColor,
        &GptMarkdownThemeData::linkTextColor,
        &GptMarkdownThemeData::linkHoverTextColor,
    };
    for (auto member : colors) out.*member = lerpColor(this->*member, o.*member, t);
    TextStyle GptMarkdownThemeData::*styles[] = {
        &GptMarkdownThemeData::heading1Style,  &GptMarkdownThemeData::heading2Style,
        &GptMarkdownThemeData::heading3Style,  &GptMarkdownThemeData::heading4Style,
        &GptMarkdownThemeData::heading5Style,  &GptMarkdownThemeData::heading6Style,
        &GptMarkdownThemeData::bodyStyle,      &GptMarkdownThemeData::quoteStyle,
        &GptMarkdownThemeData::codeStyle,      &GptMarkdownThemeData::tableHeaderStyle,
        &GptMarkdownThemeData::tableCellStyle, &GptMarkdownThemeData::orderedMarkerStyle,
    };
    for (auto member : styles) out.*member = lerpStyle(this->*member, o.*member, t);
    out.ruleThickness = lerpValue(ruleThickness, o.ruleThickness, t);
    out.ruleInsets = QMarginsF(lerpValue(ruleInsets.left(), o.ruleInsets.left(), t),
                               lerpValue(ruleInsets.top(), o.ruleInsets.top(), t),
                               lerpValue(ruleInsets.right(), o.ruleInsets.right(), t),
                               lerpValue(ruleInsets.bottom(), o.ruleInsets.bottom(), t));
    return out;
}

GptMarkdownThemeData GptMarkdownTheme::of() {
    return GptMarkdownThemeData::fromTheme(framework::AppTheme::tokens());
}

}  // namespace widgets

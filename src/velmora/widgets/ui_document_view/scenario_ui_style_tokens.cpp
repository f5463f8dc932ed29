#include "velmora/widgets/ui_document_view/scenario_ui_style_tokens.h"

#include <QRegularExpression>
#include <cmath>

#include "framework/theme/theme_tokens.h"
#include "velmora/core/scenario/models/scenario_ui.h"
#include "velmora/widgets/scenario_ui/scenario_ui_render_context.h"

namespace velmora {

namespace {

struct TokenFactor {
    qreal compact;
    qreal other;
};

qreal factorOf(const ScenarioUiStyleSpec& style, TokenFactor factor) {
    return ScenarioUiStyleTokens::isCompact(style) ? factor.compact : factor.other;
}

QColor outlineBase(const framework::ColorScheme& scheme) {
    return scheme.outlineVariant.isValid() ? scheme.outlineVariant : scheme.onBackground;
}

QColor lowestSurfaceBase(const framework::ColorScheme& scheme) {
    return scheme.surfaceContainerLowest.isValid() ? scheme.surfaceContainerLowest : scheme.surface;
}

QColor tintOf(const framework::ColorScheme& scheme, const ScenarioUiStyleSpec& style,
              TokenFactor factor, const QColor& base) {
    return ScenarioUiStyleTokens::tinted(ScenarioUiStyleTokens::accentColor(scheme, style),
                                         factorOf(style, factor), base);
}

}  // namespace

QString ScenarioUiStyleTokens::normalizedStyleWord(const std::optional<QString>& word) {
    if (!word) return {};
    static const QRegularExpression blanksAndUnderscores(QStringLiteral("[\\s_]+"));
    return word->trimmed().toLower().remove(blanksAndUnderscores);
}

bool ScenarioUiStyleTokens::isCompact(const ScenarioUiStyleSpec& style) {
    return normalizedStyleWord(style.density) == u"compact";
}

QColor ScenarioUiStyleTokens::accentColor(const framework::ColorScheme& scheme,
                                          const ScenarioUiStyleSpec& style) {
    static const QHash<QString, QRgb> accents = {
        {QStringLiteral("teal"), 0xFF009688},    {QStringLiteral("cyan"), 0xFF00BCD4},
        {QStringLiteral("blue"), 0xFF2196F3},    {QStringLiteral("indigo"), 0xFF3F51B5},
        {QStringLiteral("violet"), 0xFF9C27B0},  {QStringLiteral("purple"), 0xFF9C27B0},
        {QStringLiteral("pink"), 0xFFE91E63},    {QStringLiteral("rose"), 0xFFFF4081},
        {QStringLiteral("amber"), 0xFFFFC107},   {QStringLiteral("orange"), 0xFFFF5722},
        {QStringLiteral("emerald"), 0xFF4CAF50}, {QStringLiteral("green"), 0xFF4CAF50},
        {QStringLiteral("slate"), 0xFF607D8B},
    };
    static const QHash<QString, QRgb> presets = {
        {QStringLiteral("clinicalquiet"), 0xFF009688},
        {QStringLiteral("reportfocused"), 0xFF3F51B5},
        {QStringLiteral("assessmentcompact"), 0xFF2196F3},
        {QStringLiteral("mediareview"), 0xFFFFC107},
    };
    if (const auto found = accents.constFind(normalizedStyleWord(style.accent));
        found != accents.constEnd())
        return QColor::fromRgba(*found);
    if (const auto found = presets.constFind(normalizedStyleWord(style.preset));
        found != presets.constEnd())
        return QColor::fromRgba(*found);
    return scheme.primary;
}

QColor ScenarioUiStyleTokens::tinted(const QColor& over, qreal opacity, const QColor& base) {
    const qreal a = opacity;
    const qreal b = base.alphaF();
    const qreal out = a + b * (1 - a);
    if (out <= 0) return QColor(0, 0, 0, 0);
    const auto channel = [&](qreal top, qreal bottom) {
        return (top * a + bottom * b * (1 - a)) / out;
    };
    return QColor::fromRgbF(float(channel(over.redF(), base.redF())),
                            float(channel(over.greenF(), base.greenF())),
                            float(channel(over.blueF(), base.blueF())), float(out));
}

QColor ScenarioUiStyleTokens::borderStrong(const framework::ColorScheme& scheme,
                                           const ScenarioUiStyleSpec& style) {
    return tintOf(scheme, style, {0.055, 0.075}, outlineBase(scheme));
}

QColor ScenarioUiStyleTokens::pageDivider(const framework::ColorScheme& scheme,
                                          const ScenarioUiStyleSpec& style) {
    return tintOf(scheme, style, {0.025, 0.035}, outlineBase(scheme));
}

QColor ScenarioUiStyleTokens::borderSubtle(const framework::ColorScheme& scheme,
                                           const ScenarioUiStyleSpec& style) {
    return pageDivider(scheme, style);
}

QColor ScenarioUiStyleTokens::surfaceOverlay(const framework::ColorScheme& scheme,
                                             const ScenarioUiStyleSpec& style) {
    return tintOf(scheme, style, {0.004, 0.006}, scheme.surface);
}

qreal ScenarioUiStyleTokens::imagePreviewHeight(const ScenarioUiStyleSpec& style) {
    const QString variant = normalizedStyleWord(
        style.variants.contains(QStringLiteral("image"))
            ? std::optional<QString>(style.variants.value(QStringLiteral("image")))
            : std::nullopt);
    if (variant == u"largepreview") return 320;
    if (variant == u"inline") return 208;
    return isCompact(style) ? 224 : 248;
}

QColor ScenarioUiStyleTokens::surfaceInset(const framework::ColorScheme& scheme,
                                           const ScenarioUiStyleSpec& style) {
    const QColor base =
        scheme.surfaceContainerLow.isValid() ? scheme.surfaceContainerLow : scheme.surface;
    return tintOf(scheme, style, {0.01, 0.014}, base);
}

namespace {

enum class Severity { success, warning, danger, info };

Severity tokenSeverityOf(const QString& word) {
    const QString normalized = ScenarioUiStyleTokens::normalizedStyleWord(word);
    if (normalized == u"success") return Severity::success;
    if (normalized == u"warning") return Severity::warning;
    if (normalized == u"error" || normalized == u"danger") return Severity::danger;
    return Severity::info;
}

// The base colour of a severity: green 500, amber 500, the error or the secondary colour.
QColor tokenSeverityBase(const framework::ColorScheme& scheme, Severity severity) {
    switch (severity) {
        case Severity::success:
            return QColor(0x4C, 0xAF, 0x50);
        case Severity::warning:
            return QColor(0xFF, 0xC1, 0x07);
        case Severity::danger:
            return scheme.error;
        case Severity::info:
            break;
    }
    return scheme.secondary;
}

QColor tokenWithOpacity(QColor color, qreal opacity) {
    color.setAlphaF(float(opacity));
    return color;
}

}  // namespace

QColor ScenarioUiStyleTokens::statusForegroundForSeverity(const framework::ColorScheme& scheme,
                                                          const QString& severity) {
    switch (tokenSeverityOf(severity)) {
        case Severity::success:
            return QColor(0x1B, 0x5E, 0x20);
        case Severity::warning:
            return QColor(0xFF, 0x6F, 0x00);
        case Severity::danger:
            return scheme.error;
        case Severity::info:
            break;
    }
    return scheme.secondary;
}

QColor ScenarioUiStyleTokens::statusBorderForSeverity(const framework::ColorScheme& scheme,
                                                      const ScenarioUiStyleSpec& style,
                                                      const QString& severity) {
    return tokenWithOpacity(tokenSeverityBase(scheme, tokenSeverityOf(severity)),
                            isCompact(style) ? 0.18 : 0.22);
}

QColor ScenarioUiStyleTokens::statusSurfaceForSeverity(const framework::ColorScheme& scheme,
                                                       const ScenarioUiStyleSpec& style,
                                                       const QString& severity) {
    return tinted(tokenSeverityBase(scheme, tokenSeverityOf(severity)),
                  isCompact(style) ? 0.03 : 0.04, scheme.surface);
}

QColor ScenarioUiStyleTokens::surfaceAnswer(const framework::ColorScheme& scheme,
                                            const ScenarioUiStyleSpec& style) {
    return tintOf(scheme, style, {0.012, 0.018}, scheme.surface);
}

QColor ScenarioUiStyleTokens::borderAnswer(const framework::ColorScheme& scheme,
                                           const ScenarioUiStyleSpec& style) {
    return tintOf(scheme, style, {0.085, 0.11},
                  scheme.outlineVariant.isValid() ? scheme.outlineVariant : scheme.onBackground);
}

QColor ScenarioUiStyleTokens::surfaceChrome(const framework::ColorScheme& scheme,
                                            const ScenarioUiStyleSpec& style) {
    return tintOf(scheme, style, {0.003, 0.005}, scheme.surface);
}

QColor ScenarioUiStyleTokens::surfaceHeader(const framework::ColorScheme& scheme,
                                            const ScenarioUiStyleSpec& style) {
    return tintOf(scheme, style, {0.018, 0.024}, scheme.surface);
}

QColor ScenarioUiStyleTokens::surfaceSubtle(const framework::ColorScheme& scheme,
                                            const ScenarioUiStyleSpec& style) {
    return tintOf(scheme, style, {0.006, 0.009}, scheme.surface);
}

QColor ScenarioUiStyleTokens::surfaceHero(const framework::ColorScheme& scheme,
                                          const ScenarioUiStyleSpec& style) {
    return tintOf(scheme, style, {0.04, 0.055}, scheme.surface);
}

QColor ScenarioUiStyleTokens::surfaceRaised(const framework::ColorScheme& scheme,
                                            const ScenarioUiStyleSpec& style) {
    return tintOf(scheme, style, {0.008, 0.012}, lowestSurfaceBase(scheme));
}

QColor ScenarioUiStyleTokens::pageBackground(const framework::ColorScheme& scheme,
                                             const ScenarioUiStyleSpec& style) {
    return tintOf(scheme, style, {0.004, 0.006}, lowestSurfaceBase(scheme));
}

QList<ScenarioUiShadow> ScenarioUiStyleTokens::shadowLow(const ScenarioUiStyleSpec& style) {
    QColor color(0, 0, 0);
    color.setAlphaF(float(factorOf(style, {0.04, 0.05})));
    return {{color, QPointF(0, 3), factorOf(style, {8, 10})}};
}

QList<ScenarioUiShadow> ScenarioUiStyleTokens::shadowHigh(const framework::ColorScheme& scheme,
                                                          const ScenarioUiStyleSpec& style) {
    QColor black(0, 0, 0);
    black.setAlphaF(0.06f);
    QColor color = tinted(accentColor(scheme, style), factorOf(style, {0.05, 0.08}), black);
    color.setAlphaF(float(factorOf(style, {0.12, 0.14})));
    return {{color, QPointF(0, 12), factorOf(style, {26, 30})}};
}

qreal ScenarioUiStyleTokens::radiusSection(const ScenarioUiStyleSpec& style) {
    return factorOf(style, {12, 16});
}

qreal ScenarioUiStyleTokens::radiusField(const ScenarioUiStyleSpec& style) {
    const QString preset = normalizedStyleWord(style.preset);
    if (preset == u"assessmentcompact") return 10;
    if (preset == u"mediareview") return 12;
    return factorOf(style, {10, 12});
}

qreal ScenarioUiStyleTokens::radiusCard(const ScenarioUiStyleSpec& style) {
    const QString preset = normalizedStyleWord(style.preset);
    if (preset == u"assessmentcompact") return 14;
    if (preset == u"mediareview") return 16;
    return factorOf(style, {14, 18});
}

QMarginsF ScenarioUiStyleTokens::panelPadding(const ScenarioUiStyleSpec& style) {
    const qreal side = factorOf(style, {12, 16});
    return {side, side, side, side};
}

QMarginsF ScenarioUiStyleTokens::heroPadding(const ScenarioUiStyleSpec& style) {
    const qreal side = factorOf(style, {16, 18});
    return {side, side, side, side};
}

qreal ScenarioUiStyleTokens::radiusHero(const ScenarioUiStyleSpec& style) {
    return factorOf(style, {20, 26});
}

QList<ScenarioUiShadow> ScenarioUiStyleTokens::shadowMedium(const framework::ColorScheme& scheme,
                                                            const ScenarioUiStyleSpec& style) {
    QColor black(0, 0, 0);
    black.setAlphaF(0.04f);
    QColor color = tinted(accentColor(scheme, style), factorOf(style, {0.04, 0.06}), black);
    color.setAlphaF(float(factorOf(style, {0.08, 0.10})));
    return {{color, QPointF(0, 8), factorOf(style, {18, 22})}};
}

QMarginsF ScenarioUiStyleTokens::toolbarPadding(const ScenarioUiStyleSpec& style) {
    const qreal x = factorOf(style, {10, 12});
    const qreal y = factorOf(style, {8, 10});
    return {x, y, x, y};
}

QColor ScenarioUiStyleTokens::textOnAccent(const framework::ColorScheme& scheme,
                                           const ScenarioUiStyleSpec& style) {
    return _foregroundOn(accentColor(scheme, style));
}

QColor ScenarioUiStyleTokens::_foregroundOn(const QColor& background) {
    // Relative luminance of the sRGB channels; dark when white reads better on it.
    const auto linear = [](qreal c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const qreal luminance = 0.2126 * linear(background.redF()) +
                            0.7152 * linear(background.greenF()) +
                            0.0722 * linear(background.blueF());
    if ((luminance + 0.05) * (luminance + 0.05) <= 0.15) return QColor(Qt::white);
    QColor black(Qt::black);
    black.setAlphaF(0.87f);
    return black;
}

qreal ScenarioUiStyleTokens::radiusButton(const ScenarioUiStyleSpec& style) {
    return factorOf(style, {10, 12});
}

QMarginsF ScenarioUiStyleTokens::buttonPadding(const ScenarioUiStyleSpec& style) {
    const qreal across = factorOf(style, {14, 16});
    const qreal down = factorOf(style, {10, 12});
    return QMarginsF(across, down, across, down);
}

qreal ScenarioUiStyleTokens::buttonMinHeight(const ScenarioUiStyleSpec& style) {
    const QString variant = normalizedStyleWord(style.variants.value(QStringLiteral("button")));
    if (variant == u"toolbar") return factorOf(style, {36, 40});
    return factorOf(style, {38, 42});
}

qreal ScenarioUiStyleTokens::spaceSection(const ScenarioUiStyleSpec& style) {
    return factorOf(style, {10, 12});
}

QMarginsF ScenarioUiStyleTokens::sectionPadding(const ScenarioUiStyleSpec& style) {
    const qreal inset = factorOf(style, {10, 12});
    return {inset, inset, inset, inset};
}

QMarginsF ScenarioUiStyleTokens::productPreviewMargin(const ScenarioUiRenderContext& context,
                                                      int depth, const ScenarioUiStyleSpec& style) {
    if (!hidesWorkbenchChrome(context.experienceMode())) return {0, spaceSection(style), 0, 0};
    if (depth == 0) return {};
    return {0, spaceSection(style) * 0.75, 0, 0};
}

}  // namespace velmora

#pragma once

#include <QColor>
#include <QList>
#include <QMarginsF>
#include <QPointF>
#include <QString>

namespace framework {
struct ColorScheme;
}

namespace velmora {

struct ScenarioUiStyleSpec;
struct ScenarioUiRenderContext;

struct ScenarioUiShadow {
    QColor color;
    QPointF offset;
    qreal blur = 0;

    bool operator==(const ScenarioUiShadow&) const = default;
};

// The design tokens of scenario screens, derived on demand from the theme's colour scheme and the
// spec's style words (preset, density, accent). Stateless; nothing is cached.
class ScenarioUiStyleTokens {
public:
    // Trimmed, lower-cased, every run of blanks and underscores removed; hyphens stay.
    static QString normalizedStyleWord(const std::optional<QString>& word);
    static bool isCompact(const ScenarioUiStyleSpec& style);

    static QColor accentColor(const framework::ColorScheme& scheme,
                              const ScenarioUiStyleSpec& style);
    static QColor borderStrong(const framework::ColorScheme& scheme,
                               const ScenarioUiStyleSpec& style);
    static QColor pageDivider(const framework::ColorScheme& scheme,
                              const ScenarioUiStyleSpec& style);
    static QColor borderSubtle(const framework::ColorScheme& scheme,
                               const ScenarioUiStyleSpec& style);
    static QColor surfaceOverlay(const framework::ColorScheme& scheme,
                                 const ScenarioUiStyleSpec& style);
    static QColor surfaceChrome(const framework::ColorScheme& scheme,
                                const ScenarioUiStyleSpec& style);
    static QColor surfaceHeader(const framework::ColorScheme& scheme,
                                const ScenarioUiStyleSpec& style);
    static QColor surfaceSubtle(const framework::ColorScheme& scheme,
                                const ScenarioUiStyleSpec& style);
    static QColor surfaceHero(const framework::ColorScheme& scheme,
                              const ScenarioUiStyleSpec& style);
    static QColor surfaceRaised(const framework::ColorScheme& scheme,
                                const ScenarioUiStyleSpec& style);
    static QColor pageBackground(const framework::ColorScheme& scheme,
                                 const ScenarioUiStyleSpec& style);

    // The image family: the height of every picture (by the "image" variant and the density),
    // and the fill of picture placeholders.
    static qreal imagePreviewHeight(const ScenarioUiStyleSpec& style);
    static QColor surfaceInset(const framework::ColorScheme& scheme,
                               const ScenarioUiStyleSpec& style);

    // Severity colours of notices: "success", "warning", "error" or "danger" (normalised as
    // style words); every other word is information.
    static QColor statusForegroundForSeverity(const framework::ColorScheme& scheme,
                                              const QString& severity);
    static QColor statusBorderForSeverity(const framework::ColorScheme& scheme,
                                          const ScenarioUiStyleSpec& style,
                                          const QString& severity);
    static QColor statusSurfaceForSeverity(const framework::ColorScheme& scheme,
                                           const ScenarioUiStyleSpec& style,
                                           const QString& severity);
    // The checklist's fill and border.
    static QColor surfaceAnswer(const framework::ColorScheme& scheme,
                                const ScenarioUiStyleSpec& style);
    static QColor borderAnswer(const framework::ColorScheme& scheme,
                               const ScenarioUiStyleSpec& style);

    static QList<ScenarioUiShadow> shadowLow(const ScenarioUiStyleSpec& style);
    static QList<ScenarioUiShadow> shadowHigh(const framework::ColorScheme& scheme,
                                              const ScenarioUiStyleSpec& style);

    static qreal radiusSection(const ScenarioUiStyleSpec& style);
    static qreal radiusField(const ScenarioUiStyleSpec& style);
    // The card family of panels and forms: 14 for "assessmentcompact", 16 for "mediareview",
    // else 14 / 18 by density; padding 12 / 16; one accent-tinted shadow 8 down.
    static qreal radiusCard(const ScenarioUiStyleSpec& style);
    static QMarginsF panelPadding(const ScenarioUiStyleSpec& style);
    static QList<ScenarioUiShadow> shadowMedium(const framework::ColorScheme& scheme,
                                                const ScenarioUiStyleSpec& style);
    static qreal spaceSection(const ScenarioUiStyleSpec& style);
    static QMarginsF sectionPadding(const ScenarioUiStyleSpec& style);
    static QMarginsF heroPadding(const ScenarioUiStyleSpec& style);
    static qreal radiusHero(const ScenarioUiStyleSpec& style);
    static QMarginsF toolbarPadding(const ScenarioUiStyleSpec& style);

    // White on an accent the eye reads as dark, else black at 87 % opacity.
    static QColor textOnAccent(const framework::ColorScheme& scheme,
                               const ScenarioUiStyleSpec& style);
    static QColor _foregroundOn(const QColor& background);
    static qreal radiusButton(const ScenarioUiStyleSpec& style);
    static QMarginsF buttonPadding(const ScenarioUiStyleSpec& style);
    // By the style's "button" variant: "toolbar" buttons are lower than pills and the rest.
    static qreal buttonMinHeight(const ScenarioUiStyleSpec& style);

    // The top margin of a card-like component at `depth` (0: a top-level node): none at the top
    // level of a product view, three quarters of spaceSection below it, spaceSection in the
    // workbench view.
    static QMarginsF productPreviewMargin(const ScenarioUiRenderContext& context, int depth,
                                          const ScenarioUiStyleSpec& style);

    // `over` with its opacity set to `opacity`, composited source-over onto `base`.
    static QColor tinted(const QColor& over, qreal opacity, const QColor& base);
};

}  // namespace velmora

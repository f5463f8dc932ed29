#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "framework/core/json/json.h"
#include "framework/theme/app_theme.h"

class QLabel;
class QWidget;

namespace velmora {

struct ScenarioUiRenderContext;

// The domain panels of flat specs, chosen by the spec's renderer key, and the pieces they share
// with each other and with the layout components' registry. The builder table is process-wide,
// insertion-ordered, filled on first use and never emptied; it holds a key as registered and,
// when no earlier key took it, its normalised form. All static. UI thread.
class ScenarioDomainComponentRegistry {
public:
    using Builder = std::function<QWidget*(QWidget* parent, const ScenarioUiRenderContext&)>;

    static void initialize();
    // Under the trimmed key (replacing an earlier builder) and under its normalised form when
    // that has no builder yet. A blank key is ignored. (`register` is a C++ keyword.)
    static void registerBuilder(const QString& key, Builder builder);
    static QList<QString> keys();
    // The panel of the spec's renderer key, exact, else normalised; else the fallback card.
    static QWidget* build(QWidget* parent, const ScenarioUiRenderContext& context);
    static QString _rendererKey(const ScenarioUiRenderContext& context);
    // An error-tinted card: a help icon, the title and description, and the context as JSON.
    static QWidget* _buildFallback(QWidget* parent, const ScenarioUiRenderContext& context);

    // The icon tile in the primary colour, the title when its trimmed form is not empty and the
    // subtitle when set and not blank.
    static QWidget* _header(QWidget* parent, const QString& icon,
                            const std::optional<QString>& subtitle, const QString& title);
    // The spec's title, else the scenario's name; `fallback` only when that is the empty text.
    static QString _panelTitle(const ScenarioUiRenderContext& context, const QString& fallback);
    // The context's data after the spec's trimmed `dataPath`.
    static framework::Json _resolveData(const ScenarioUiRenderContext& context);
    // Dotted-path walk through maps and lists; null where it ends.
    static framework::Json _resolvePath(const framework::Json& root, const QString& path);

    // Trimmed, lower-cased, with every blank, underscore and hyphen removed; dots stay.
    static QString _normalizedTypeKey(const QString& type);
    // True when the text, lower-cased, begins with "http://" or "https://"; nothing else.
    static bool _looksLikeNetworkImage(const QString& text);
    // A small fully rounded pill on the secondary container colour of the scheme.
    static QLabel* _buildChip(
        QWidget* parent, const QString& text,
        const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme);
};

}  // namespace velmora

#include "velmora/widgets/scenario/scenario_domain_component_registry.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QVBoxLayout>

#include "framework/theme/app_theme.h"
#include "velmora/core/scenario/velmic_scenario.h"
#include "velmora/widgets/scenario/scenario_sdui_card.h"
#include "velmora/widgets/scenario/scenario_ui_panel_parts.h"
#include "velmora/widgets/scenario/scenario_ui_render_context.h"

namespace velmora {

namespace {

using framework::Json;

struct DomainTable {
    QList<QString> order;
    QHash<QString, ScenarioDomainComponentRegistry::Builder> builders;
};

DomainTable& domainTable() {
    static DomainTable table;
    return table;
}

}  // namespace

void ScenarioDomainComponentRegistry::initialize() {
    if (!domainTable().order.isEmpty()) return;
}

void ScenarioDomainComponentRegistry::registerBuilder(const QString& key, Builder builder) {
    const QString trimmed = key.trimmed();
    if (trimmed.isEmpty()) return;
    DomainTable& table = domainTable();
    if (!table.builders.contains(trimmed)) table.order.append(trimmed);
    table.builders.insert(trimmed, builder);
    const QString normalized = _normalizedTypeKey(trimmed);
    if (table.builders.contains(normalized)) return;
    table.order.append(normalized);
    table.builders.insert(normalized, std::move(builder));
}

QList<QString> ScenarioDomainComponentRegistry::keys() { return domainTable().order; }

QString ScenarioDomainComponentRegistry::_rendererKey(const ScenarioUiRenderContext& context) {
    return context.spec ? context.spec->rendererKey() : QStringLiteral("panel");
}

QWidget* ScenarioDomainComponentRegistry::build(QWidget* parent,
                                                const ScenarioUiRenderContext& context) {
    initialize();
    const QString key = _rendererKey(context);
    const DomainTable& table = domainTable();
    auto found = table.builders.constFind(key);
    if (found == table.builders.cend()) found = table.builders.constFind(_normalizedTypeKey(key));
    if (found == table.builders.cend()) return _buildFallback(parent, context);
    return (*found)(parent, context);
}

QWidget* ScenarioDomainComponentRegistry::_buildFallback(QWidget* parent,
                                                         const ScenarioUiRenderContext& context) {
    const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
    const ScenarioUiSpec spec = context.spec ? *context.spec : ScenarioUiSpec{};
    auto* card = new ScenarioSduiCard(scenario_panel::errorBoxLook(scheme), parent);
    card->setObjectName(QStringLiteral("scenarioDomainFallback"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(10);
    column->addWidget(_header(card, QStringLiteral("help_outline"), spec.description,
                              _panelTitle(context, QString())));
    Json map = Json::object();
    map["rendererKey"] = spec.rendererKey();
    map["kind"] = scenarioUiKindName(spec.kind);
    const std::optional<QString> title = context.title();
    map["title"] = title ? Json(*title) : Json();
    map["subtitle"] = context.subtitle();
    map["description"] = spec.description ? Json(*spec.description) : Json();
    map["metadata"] = spec.metadata;
    map["structuredMetadata"] = context.metadataOrEmpty();
    map["data"] = context.dataOrNull();
    QLabel* text = scenario_panel::monospaceLabel(scenario_panel::jsonText(map), card);
    text->setObjectName(QStringLiteral("scenarioDomainFallbackJson"));
    text->setWordWrap(true);
    column->addWidget(text);
    return card;
}

QWidget* ScenarioDomainComponentRegistry::_header(QWidget* parent, const QString& icon,
                                                  const std::optional<QString>& subtitle,
                                                  const QString& title) {
    const framework::ThemeTokens& tokens = framework::AppTheme::tokens();
    auto* header = new QWidget(parent);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    QColor tileFill = tokens.scheme.primary;
    tileFill.setAlphaF(0.1f);
    auto* tile = new ScenarioSduiCard({.background = tileFill, .radius = 10}, header);
    auto* tileRow = new QHBoxLayout(tile);
    tileRow->setContentsMargins(7, 7, 7, 7);
    tileRow->addWidget(scenario_panel::iconLabel(icon, tokens.scheme.primary, 18, tile));
    row->addWidget(tile, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    if (!title.trimmed().isEmpty()) {
        auto* titleLabel = new QLabel(title, header);
        titleLabel->setObjectName(QStringLiteral("scenarioDomainTitle"));
        titleLabel->setWordWrap(true);
        scenario_panel::setTextLook(titleLabel, tokens.textTheme.titleSmall, 700,
                                    tokens.scheme.onSurface);
        texts->addWidget(titleLabel);
    }
    if (subtitle && !subtitle->trimmed().isEmpty()) {
        auto* subtitleLabel = new QLabel(*subtitle, header);
        subtitleLabel->setObjectName(QStringLiteral("scenarioDomainSubtitle"));
        subtitleLabel->setWordWrap(true);
        scenario_panel::setTextLook(subtitleLabel, tokens.textTheme.bodySmall, 0,
                                    tokens.scheme.onSurfaceVariant);
        texts->addWidget(subtitleLabel);
    }
    row->addLayout(texts, 1);
    return header;
}

QString ScenarioDomainComponentRegistry::_panelTitle(const ScenarioUiRenderContext& context,
                                                     const QString& fallback) {
    QString title;
    if (context.spec && context.spec->title)
        title = *context.spec->title;
    else if (context.scenario)
        title = context.scenario->name;
    return title.isEmpty() ? fallback : title;
}

Json ScenarioDomainComponentRegistry::_resolveData(const ScenarioUiRenderContext& context) {
    const QString path =
        context.spec ? context.spec->dataPath.value_or(QString()).trimmed() : QString();
    if (path.isEmpty()) return context.dataOrNull();
    return _resolvePath(context.dataOrNull(), path);
}

Json ScenarioDomainComponentRegistry::_resolvePath(const Json& root, const QString& path) {
    return scenario_panel::resolveDottedPath(root, path);
}

QString ScenarioDomainComponentRegistry::_normalizedTypeKey(const QString& type) {
    const QString lowered = type.trimmed().toLower();
    QString key;
    key.reserve(lowered.size());
    for (const QChar c : lowered) {
        if (c.isSpace() || c == u'_' || c == u'-') continue;
        key.append(c);
    }
    return key;
}

bool ScenarioDomainComponentRegistry::_looksLikeNetworkImage(const QString& text) {
    return text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

QLabel* ScenarioDomainComponentRegistry::_buildChip(QWidget* parent, const QString& text,
                                                    const framework::ColorScheme& scheme) {
    // A theme may leave the container roles unset; the plain secondary roles stand in.
    const QColor fill =
        scheme.secondaryContainer.isValid() ? scheme.secondaryContainer : scheme.secondary;
    const QColor ink =
        scheme.onSecondaryContainer.isValid() ? scheme.onSecondaryContainer : scheme.onSecondary;
    auto* chip = new QLabel(text, parent);
    QFont font = chip->font();
    font.setPointSize(12);
    font.setWeight(QFont::DemiBold);
    chip->setFont(font);
    // Half the height rounds the ends fully: the text line plus the 3 px inset above and below.
    const int radius = (QFontMetrics(font).height() + 6) / 2;
    chip->setObjectName(QStringLiteral("scenarioChip"));
    chip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    chip->setStyleSheet(QStringLiteral("QLabel#scenarioChip { background: %1; color: %2;"
                                       " padding: 3px 8px;"
                                       " border-radius: %3px; }")
                            .arg(fill.name(), ink.name())
                            .arg(radius));
    return chip;
}

}  // namespace velmora

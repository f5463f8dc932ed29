#include "velmora/widgets/ui_document_view/scenario_domain_component_registry.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QVBoxLayout>

#include "framework/core/json/json_text_form.h"
#include "framework/platform/flow_layout.h"
#include "framework/theme/app_theme.h"
#include "velmora/core/scenario/velmic_scenario.h"
#include "velmora/widgets/scenario_ui/scenario_ui_render_context.h"
#include "velmora/widgets/ui_document_view/scenario_domain_action_button.h"
#include "velmora/widgets/ui_document_view/scenario_pill_label.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_card.h"
#include "velmora/widgets/ui_document_view/scenario_ui_panel_parts.h"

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
    using R = ScenarioDomainComponentRegistry;
    const std::pair<const char*, Builder> builders[] = {
        {"asset.fileUpload", &R::_buildFileUploadPanel},
        {"asset.imageUpload", &R::_buildImageUploadPanel},
        {"asset.imagePreview", &R::_buildImagePreviewPanel},
        {"asset.audioUpload", &R::_buildAudioUploadPanel},
        {"asset.audioRecorder", &R::_buildAudioRecorderPanel},
        {"asset.assetList", &R::_buildAssetListPanel},
        {"asset.gallery", &R::_buildAssetGalleryPanel},
        {"domain.inquiry.form", &R::_buildInquiryFormPanel},
        {"domain.inquiry.timeline", &R::_buildTimelinePanel},
        {"domain.document.viewer", &R::_buildDocumentViewerPanel},
        {"domain.report.interpretation", &R::_buildReportInterpretationPanel},
        {"domain.assessment.moca", &R::_buildAssessmentPanel},
        {"domain.assessment.scale", &R::_buildAssessmentPanel},
        {"domain.house_tree_person.upload", &R::_buildImageUploadPanel},
        {"domain.house_tree_person.report", &R::_buildReportInterpretationPanel},
        {"domain.artifact.list", &R::_buildAssetListPanel},
        {"domain.artifact.timeline", &R::_buildTimelinePanel},
        {"domain.expert.summary", &R::_buildSummaryPanel},
        {"imageUpload", &R::_buildImageUploadPanel},
        {"imagePreview", &R::_buildImagePreviewPanel},
        {"fileUpload", &R::_buildFileUploadPanel},
        {"audioUpload", &R::_buildAudioUploadPanel},
        {"audioRecorder", &R::_buildAudioRecorderPanel},
        {"attachmentList", &R::_buildAssetListPanel},
        {"artifactList", &R::_buildAssetListPanel},
        {"inquiryForm", &R::_buildInquiryFormPanel},
        {"reportInterpretation", &R::_buildReportInterpretationPanel},
        {"mocaAssessment", &R::_buildAssessmentPanel},
    };
    for (const auto& [key, builder] : builders) registerBuilder(QString::fromLatin1(key), builder);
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

std::optional<QString> ScenarioDomainComponentRegistry::_readText(
    const ScenarioUiRenderContext& context, bool headerShowsDescription) {
    const ScenarioUiSpec spec = context.spec ? *context.spec : ScenarioUiSpec{};
    const auto printed = [](const Json& value) -> QString {
        if (value.is_null()) return {};
        if (value.is_string()) return value.get<QString>();
        return framework::json::textForm(value);
    };
    const auto pick = [&](const Json& map,
                          std::initializer_list<const char*> keys) -> std::optional<QString> {
        if (!map.is_object()) return std::nullopt;
        for (const char* key : keys) {
            const auto found = map.find(key);
            if (found == map.end()) continue;
            const QString text = printed(*found).trimmed();
            if (!text.isEmpty()) return text;
        }
        return std::nullopt;
    };
    const QString description = spec.description.value_or(QString()).trimmed();
    // A description the header shows would only repeat as the body.
    if (!headerShowsDescription && !description.isEmpty()) return description;
    for (const QString& text : {context.content, context.rawText}) {
        if (!text.trimmed().isEmpty()) return text.trimmed();
    }
    if (auto text = pick(context.metadataOrEmpty(), {"rawText", "content", "summary", "text"}))
        return text;
    if (auto text = pick(spec.metadata, {"text", "content", "summary"})) return text;
    const Json data = _resolveData(context);
    if (auto text = pick(data, {"content", "summary", "body", "text", "reportText"})) return text;
    if (data.is_string() && !data.get<QString>().trimmed().isEmpty())
        return data.get<QString>().trimmed();
    return std::nullopt;
}

Json ScenarioDomainComponentRegistry::_documentMetadata(const ScenarioUiRenderContext& context) {
    const ScenarioUiSpec spec = context.spec ? *context.spec : ScenarioUiSpec{};
    Json merged = Json::object();
    const auto mergeMap = [&merged](const Json& value) {
        if (!value.is_object()) return;
        for (auto it = value.begin(); it != value.end(); ++it) merged[it.key()] = it.value();
    };
    const auto entry = [](const Json& map, const char* key) -> Json {
        if (!map.is_object()) return {};
        const auto found = map.find(key);
        return found == map.end() ? Json() : *found;
    };
    mergeMap(entry(context.metadataOrEmpty(), "summary"));
    mergeMap(entry(context.metadataOrEmpty(), "data"));
    mergeMap(entry(spec.metadata, "summary"));
    mergeMap(entry(spec.metadata, "data"));
    mergeMap(_resolveData(context));
    Json cleaned = Json::object();
    for (auto it = merged.begin(); it != merged.end(); ++it)
        if (!it.value().is_null()) cleaned[it.key()] = it.value();
    return cleaned;
}

QList<ScenarioUiFieldSpec> ScenarioDomainComponentRegistry::_inferFields(const Json& value) {
    QList<ScenarioUiFieldSpec> fields;
    if (!value.is_object()) return fields;
    for (auto it = value.begin(); it != value.end(); ++it) {
        ScenarioUiFieldSpec field;
        field.key = framework::json::utf8Text(it.key());
        field.label = field.key;
        field.type = _inferFieldType(it.value());
        fields.append(field);
    }
    return fields;
}

ScenarioUiFieldType ScenarioDomainComponentRegistry::_inferFieldType(const Json& value) {
    if (value.is_boolean()) return ScenarioUiFieldType::boolean;
    if (value.is_number()) return ScenarioUiFieldType::number;
    if (value.is_array()) return ScenarioUiFieldType::list;
    if (value.is_object()) return ScenarioUiFieldType::json;
    const QString text = value.is_null()     ? QString()
                         : value.is_string() ? value.get<QString>()
                                             : framework::json::textForm(value);
    return text.contains(u'\n') ? ScenarioUiFieldType::markdown : ScenarioUiFieldType::text;
}

bool ScenarioDomainComponentRegistry::_allowsMultiple(const ScenarioUiRenderContext& context) {
    const Json metadata = context.spec ? context.spec->metadata : Json::object();
    if (!metadata.is_object()) return false;
    auto found = metadata.find("allowMultiple");
    if (found == metadata.end()) found = metadata.find("multiple");
    if (found == metadata.end()) return false;
    if (found->is_boolean()) return found->get<bool>();
    const QString text =
        found->is_string() ? found->get<QString>() : framework::json::textForm(*found);
    return text.toLower() == u"true";
}

QList<ScenarioUiActionSpec> ScenarioDomainComponentRegistry::_actionsOrDefaults(
    const ScenarioUiRenderContext& context, bool allowMultiple, const QString& event,
    const QString& assetType, bool recorder) {
    if (context.spec && !context.spec->actions.isEmpty()) return context.spec->actions;
    ScenarioUiActionSpec action;
    action.id = QStringLiteral("primary-action");
    action.label = recorder ? QStringLiteral("开始录音") : QStringLiteral("导入");
    action.event = event;
    action.icon = recorder ? QStringLiteral("mic") : QStringLiteral("upload");
    action.style = ScenarioUiActionStyle::primary;
    action.payload = Json{{"assetType", assetType}, {"allowMultiple", allowMultiple}};
    return {action};
}

Json ScenarioDomainComponentRegistry::_asMap(const Json& value) {
    return value.is_object() ? value : Json::object();
}

QWidget* ScenarioDomainComponentRegistry::_actionRow(QWidget* parent,
                                                     const ScenarioUiRenderContext& context,
                                                     const QList<ScenarioUiActionSpec>& actions) {
    auto* row = new QWidget(parent);
    auto* flow = new framework::FlowLayout(8, 8, row);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const ScenarioUiActionSpec& action : actions)
        flow->addWidget(new ScenarioDomainActionButton(action, context, row));
    return row;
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
    return scenarioPillLabel(text, QStringLiteral("scenarioChip"), fill, ink, parent);
}

}  // namespace velmora

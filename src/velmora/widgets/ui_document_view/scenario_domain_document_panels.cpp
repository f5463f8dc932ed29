#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "framework/core/json/json_text_form.h"
#include "framework/theme/app_theme.h"
#include "velmora/widgets/scenario_ui/scenario_ui_render_context.h"
#include "velmora/widgets/ui_document_view/scenario_domain_component_registry.h"
#include "velmora/widgets/ui_document_view/scenario_domain_field_tile.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_card.h"
#include "velmora/widgets/ui_document_view/scenario_ui_panel_parts.h"
#include "velmora/widgets/ui_document_view/scenario_ui_style_tokens.h"
#include "widgets/markdown/drisk_markdown.h"

namespace velmora {

namespace {

using framework::Json;
using DomainRegistry = ScenarioDomainComponentRegistry;

ScenarioUiStyleSpec domainStyle(const ScenarioUiRenderContext& context) {
    return context.spec ? context.spec->style : ScenarioUiStyleSpec{};
}

QLabel* domainMutedNote(const QString& text, QWidget* parent) {
    QLabel* label = scenario_panel::selectableLabel(text, parent);
    scenario_panel::setTextLook(label, framework::AppTheme::tokens().textTheme.bodySmall, 0,
                                framework::AppTheme::tokens().scheme.onSurfaceVariant);
    return label;
}

std::optional<QString> specDescription(const ScenarioUiRenderContext& context) {
    return context.spec ? context.spec->description : std::nullopt;
}

QString printedForm(const Json& value) {
    if (value.is_string()) return value.get<QString>();
    return value.is_null() ? QStringLiteral("null") : framework::json::textForm(value);
}

}  // namespace

QVBoxLayout* DomainRegistry::_domainCard(QWidget* parent, const ScenarioUiRenderContext& context,
                                         const QString& name, QWidget** card) {
    const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
    const ScenarioUiStyleSpec style = domainStyle(context);
    auto* box =
        new ScenarioSduiCard({.background = ScenarioUiStyleTokens::surfaceSubtle(scheme, style),
                              .border = ScenarioUiStyleTokens::borderSubtle(scheme, style),
                              .radius = ScenarioUiStyleTokens::radiusField(style)},
                             parent);
    box->setObjectName(name);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(ScenarioUiStyleTokens::sectionPadding(style).toMargins());
    column->setSpacing(10);
    *card = box;
    return column;
}

QWidget* DomainRegistry::_buildSummaryPanel(QWidget* parent,
                                            const ScenarioUiRenderContext& context) {
    return _buildDocumentPanel(parent, context, specDescription(context),
                               QStringLiteral("summarize"),
                               _panelTitle(context, QStringLiteral("摘要")));
}

QWidget* DomainRegistry::_buildAssessmentPanel(QWidget* parent,
                                               const ScenarioUiRenderContext& context) {
    return _buildDocumentPanel(parent, context, specDescription(context),
                               QStringLiteral("fact_check"),
                               _panelTitle(context, QStringLiteral("评估面板")), true);
}

QWidget* DomainRegistry::_buildReportInterpretationPanel(QWidget* parent,
                                                         const ScenarioUiRenderContext& context) {
    return _buildDocumentPanel(parent, context, specDescription(context),
                               QStringLiteral("description"),
                               _panelTitle(context, QStringLiteral("报告解读")));
}

QWidget* DomainRegistry::_buildDocumentViewerPanel(QWidget* parent,
                                                   const ScenarioUiRenderContext& context) {
    return _buildDocumentPanel(parent, context, specDescription(context), QStringLiteral("article"),
                               _panelTitle(context, QStringLiteral("文档查看器")));
}

QWidget* DomainRegistry::_buildInquiryFormPanel(QWidget* parent,
                                                const ScenarioUiRenderContext& context) {
    return _buildFormPanel(parent, context, specDescription(context),
                           _panelTitle(context, QStringLiteral("问诊表单")));
}

QWidget* DomainRegistry::_buildDocumentPanel(QWidget* parent,
                                             const ScenarioUiRenderContext& context,
                                             const std::optional<QString>& subtitle,
                                             const QString& icon, const QString& title,
                                             bool preferFormStyle) {
    const ScenarioUiStyleSpec style = domainStyle(context);
    QWidget* card = nullptr;
    QVBoxLayout* column =
        _domainCard(parent, context, QStringLiteral("scenarioDomainDocument"), &card);
    column->addWidget(_header(card, icon, subtitle, title));
    const bool headerShowsDescription = subtitle && !subtitle->trimmed().isEmpty();
    const QString body =
        _readText(context, headerShowsDescription).value_or(context.content).trimmed();
    if (!body.isEmpty()) {
        auto* markdown = new widgets::DriskMarkdown(card);
        markdown->setObjectName(QStringLiteral("scenarioDomainBody"));
        markdown->setStyle(framework::AppTheme::tokens().textTheme.bodyMedium);
        markdown->setContent(body);
        column->addWidget(markdown);
    }
    QList<ScenarioUiFieldSpec> fields =
        context.spec ? context.spec->fields : QList<ScenarioUiFieldSpec>();
    if (fields.isEmpty() && preferFormStyle) fields = _inferFields(_resolveData(context));
    for (const ScenarioUiFieldSpec& field : fields)
        column->addWidget(new ScenarioDomainFieldTile(field, context, card));
    const Json metadata = _documentMetadata(context);
    if (!metadata.empty()) {
        const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
        auto* box =
            new ScenarioSduiCard({.background = ScenarioUiStyleTokens::surfaceSubtle(scheme, style),
                                  .border = ScenarioUiStyleTokens::borderSubtle(scheme, style),
                                  .radius = ScenarioUiStyleTokens::radiusField(style)},
                                 card);
        box->setObjectName(QStringLiteral("scenarioDomainMetadata"));
        auto* boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(10, 8, 10, 8);
        QLabel* json = scenario_panel::monospaceLabel(scenario_panel::jsonText(metadata), box);
        json->setWordWrap(true);
        boxColumn->addWidget(json);
        column->addWidget(box);
    }
    if (context.spec && !context.spec->actions.isEmpty())
        column->addWidget(_actionRow(card, context, context.spec->actions));
    return card;
}

QList<Json> DomainRegistry::_timelineSteps(const ScenarioUiRenderContext& context) {
    const Json metadata = context.spec ? context.spec->metadata : Json::object();
    const auto listAt = [](const Json& map, const char* key) -> const Json* {
        if (!map.is_object()) return nullptr;
        const auto found = map.find(key);
        return found != map.end() && found->is_array() ? &*found : nullptr;
    };
    const auto toList = [](const Json& list) {
        QList<Json> steps;
        for (const Json& step : list) steps.append(step);
        return steps;
    };
    for (const char* key : {"steps", "items", "events", "timeline"})
        if (const Json* list = listAt(metadata, key)) return toList(*list);
    for (const char* key : {"timeline", "steps"})
        if (const Json* list = listAt(context.metadataOrEmpty(), key)) return toList(*list);
    const Json data = _resolveData(context);
    if (data.is_object()) {
        for (const char* key : {"steps", "items", "timeline"}) {
            const auto found = data.find(key);
            if (found == data.end()) continue;
            if (found->is_array()) return toList(*found);
            break;
        }
    }
    return {};
}

QWidget* DomainRegistry::_timelineStep(QWidget* parent, int index, const Json& step) {
    const framework::ThemeTokens& tokens = framework::AppTheme::tokens();
    const ScenarioUiStyleSpec style;
    QString text = printedForm(step);
    if (step.is_object()) {
        for (const char* key : {"text", "title", "content", "label", "name"}) {
            const auto found = step.find(key);
            if (found == step.end()) continue;
            const QString candidate = found->is_null() ? QString() : printedForm(*found).trimmed();
            if (!candidate.isEmpty()) text = candidate;
            break;
        }
    }
    auto* tile = new ScenarioSduiCard(
        {.background = ScenarioUiStyleTokens::surfaceSubtle(tokens.scheme, style),
         .border = ScenarioUiStyleTokens::borderSubtle(tokens.scheme, style),
         .radius = ScenarioUiStyleTokens::radiusField(style)},
        parent);
    tile->setObjectName(QStringLiteral("scenarioTimelineStep"));
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(ScenarioUiStyleTokens::sectionPadding(style).toMargins());
    row->setSpacing(10);
    auto* number = new QLabel(QString::number(index + 1), tile);
    number->setAlignment(Qt::AlignCenter);
    number->setFixedSize(26, 26);
    QColor tint = tokens.scheme.primary;
    tint.setAlphaF(0.14f);
    number->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 13px;"
                                         " font-weight: 700; }")
                              .arg(tint.name(QColor::HexArgb), tokens.scheme.primary.name()));
    row->addWidget(number, 0, Qt::AlignTop);
    QLabel* label = scenario_panel::selectableLabel(text, tile);
    label->setObjectName(QStringLiteral("scenarioTimelineStepText"));
    label->setFont(tokens.textTheme.bodyMedium.font(label->font()));
    row->addWidget(label, 1);
    return tile;
}

QWidget* DomainRegistry::_buildTimelinePanel(QWidget* parent,
                                             const ScenarioUiRenderContext& context) {
    QWidget* card = nullptr;
    QVBoxLayout* column =
        _domainCard(parent, context, QStringLiteral("scenarioDomainTimeline"), &card);
    column->addWidget(_header(card, QStringLiteral("schedule"), specDescription(context),
                              _panelTitle(context, QStringLiteral("时间线"))));
    const QList<Json> steps = _timelineSteps(context);
    if (steps.isEmpty())
        column->addWidget(domainMutedNote(QStringLiteral("没有可展示的时间线步骤。"), card));
    for (qsizetype i = 0; i < steps.size(); ++i)
        column->addWidget(_timelineStep(card, int(i), steps[i]));
    return card;
}

QWidget* DomainRegistry::_buildFormPanel(QWidget* parent, const ScenarioUiRenderContext& context,
                                         const std::optional<QString>& subtitle,
                                         const QString& title) {
    QWidget* card = nullptr;
    QVBoxLayout* column = _domainCard(parent, context, QStringLiteral("scenarioDomainForm"), &card);
    column->addWidget(_header(card, QStringLiteral("edit"), subtitle, title));
    const QList<ScenarioUiFieldSpec> fields =
        context.spec ? context.spec->fields : QList<ScenarioUiFieldSpec>();
    if (fields.isEmpty())
        column->addWidget(domainMutedNote(QStringLiteral("当前没有可编辑字段。"), card));
    for (const ScenarioUiFieldSpec& field : fields)
        column->addWidget(new ScenarioDomainFieldTile(field, context, card));
    if (context.spec && !context.spec->actions.isEmpty())
        column->addWidget(_actionRow(card, context, context.spec->actions));
    return card;
}

}  // namespace velmora

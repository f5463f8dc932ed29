#include "velmora/widgets/ui_document_view/renderer/scenario_ui_renderer.h"

#include <QHash>

#include "velmora/core/scenario/models/scenario_ui_document.h"
#include "velmora/widgets/common/widgets_logging.h"
#include "velmora/widgets/scenario_ui/scenario_ui_render_context.h"
#include "velmora/widgets/ui_document_view/modules/scenario_module_runtime_registry.h"
#include "velmora/widgets/ui_document_view/scenario_domain_component_registry.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_context.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_registry.h"
#include "velmora/widgets/ui_document_view/scenario_ui_panel.h"
#include "velmora/widgets/ui_document_view/scenario_ui_validation_failure_panel.h"

namespace velmora {

namespace {

struct RendererTable {
    QList<QString> order;
    QHash<QString, ScenarioUiRendererRegistry::Builder> builders;
};

RendererTable& rendererTable() {
    static RendererTable table;
    return table;
}

QWidget* routedEmptyBox(QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setFixedSize(0, 0);
    return box;
}

ScenarioUiRendererRegistry::Builder genericPanelBuilder(
    ScenarioUiPanel::Presentation presentation) {
    return [presentation](QWidget* parent, const ScenarioUiRenderContext& context) -> QWidget* {
        return new ScenarioUiPanel(context, presentation, parent);
    };
}

// What failed to build, shown the way an unknown component is: its type and its JSON.
QWidget* routingFailurePlaceholder(QWidget* parent, const ScenarioUiRenderContext& context) {
    framework::Json node = framework::Json::object();
    if (context.document) {
        node = context.document->json();
    } else if (context.spec) {
        node = context.spec->toJson();
        node["type"] = context.spec->rendererKey();
    }
    const ScenarioSduiComponentContext::ComponentIndex index;
    const ScenarioSduiComponentContext nodeContext(std::move(node), index, 0, QStringLiteral("$"),
                                                   context);
    return ScenarioSduiComponentRegistry::_buildPlaceholder(parent, nodeContext);
}

}  // namespace

void ScenarioUiRendererRegistry::initialize() {
    if (!rendererTable().order.isEmpty()) return;
    ScenarioSduiComponentRegistry::initialize();
    ScenarioDomainComponentRegistry::initialize();
    using Presentation = ScenarioUiPanel::Presentation;
    static const char* const kGenericKeys[] = {"panel",
                                               "card",
                                               "detail",
                                               "form",
                                               "table",
                                               "json",
                                               "markdown",
                                               "custom",
                                               "builtin.assessment_panel",
                                               "builtin.report_interpretation_panel",
                                               "builtin.inquiry_workbench_panel",
                                               "builtin.document_workbench_panel",
                                               "builtin.record_pipeline_panel",
                                               "builtin.mdt_orchestrator_panel",
                                               "builtin.business_artifact_panel",
                                               "builtin.asset_import_panel"};
    for (const char* key : kGenericKeys) {
        const QString name = QString::fromLatin1(key);
        const Presentation presentation = name == u"json"       ? Presentation::json
                                          : name == u"markdown" ? Presentation::markdown
                                                                : Presentation::plain;
        registerBuilder(name, genericPanelBuilder(presentation));
    }
    static const char* const kDomainKeys[] = {"asset.fileUpload",
                                              "asset.imageUpload",
                                              "asset.audioUpload",
                                              "asset.audioRecorder",
                                              "asset.assetList",
                                              "asset.gallery",
                                              "domain.inquiry.form",
                                              "domain.inquiry.timeline",
                                              "domain.document.viewer",
                                              "domain.report.interpretation",
                                              "domain.assessment.moca",
                                              "domain.assessment.scale",
                                              "domain.house_tree_person.upload",
                                              "domain.house_tree_person.report",
                                              "domain.artifact.list",
                                              "domain.artifact.timeline",
                                              "domain.expert.summary",
                                              "imageUpload",
                                              "fileUpload",
                                              "audioRecorder",
                                              "attachmentList",
                                              "artifactList",
                                              "inquiryForm",
                                              "reportInterpretation",
                                              "mocaAssessment"};
    for (const char* key : kDomainKeys)
        registerBuilder(QString::fromLatin1(key), &ScenarioDomainComponentRegistry::build);
}

void ScenarioUiRendererRegistry::registerBuilder(const QString& key, Builder builder) {
    RendererTable& table = rendererTable();
    if (!table.builders.contains(key)) table.order.append(key);
    table.builders.insert(key, std::move(builder));
}

QList<QString> ScenarioUiRendererRegistry::keys() { return rendererTable().order; }

QWidget* ScenarioUiRendererRegistry::build(const ScenarioUiRenderContext& context) {
    return build(nullptr, context);
}

QWidget* ScenarioUiRendererRegistry::build(QWidget* parent,
                                           const ScenarioUiRenderContext& context) {
    try {
        return route(parent, context);
    } catch (const std::exception& e) {
        qCWarning(lcVelmoraWidgets) << "Scenario UI renderer failed (non-fatal):" << e.what();
    }
    try {
        return routingFailurePlaceholder(parent, context);
    } catch (const std::exception& e) {
        qCWarning(lcVelmoraWidgets) << "Scenario UI placeholder failed (non-fatal):" << e.what();
    }
    return routedEmptyBox(parent);
}

QWidget* ScenarioUiRendererRegistry::route(QWidget* parent,
                                           const ScenarioUiRenderContext& context) {
    initialize();
    const ScenarioUiDocument* document = context.document.get();
    if (!document || document->mode() != ScenarioUiDocumentMode::app) {
        const QString key = context.spec ? context.spec->rendererKey() : QStringLiteral("panel");
        const RendererTable& table = rendererTable();
        auto found = table.builders.constFind(key);
        if (found == table.builders.cend())
            found = table.builders.constFind(QStringLiteral("panel"));
        if (found == table.builders.cend()) return routedEmptyBox(parent);
        return (*found)(parent, context);
    }
    if (document->hasBlockingValidationErrors())
        return new ScenarioUiValidationFailurePanel(*document, parent);
    if (QWidget* module = ScenarioModuleRuntimeRegistry::build(parent, context)) return module;
    if (QWidget* view = ScenarioSduiComponentRegistry::buildDocument(context, parent)) return view;
    return routedEmptyBox(parent);
}

}  // namespace velmora

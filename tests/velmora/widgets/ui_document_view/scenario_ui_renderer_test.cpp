#include "velmora/widgets/ui_document_view/renderer/scenario_ui_renderer.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <memory>
#include <stdexcept>

#include "scenario_widget_queries.h"
#include "support/print_to.h"
#include "velmora/core/scenario/models/scenario_ui.h"
#include "velmora/core/scenario/models/scenario_ui_document.h"
#include "velmora/widgets/scenario_ui/scenario_ui_render_context.h"
#include "velmora/widgets/ui_document_view/modules/scenario_module_runtime_error_panel.h"
#include "velmora/widgets/ui_document_view/scenario_ui_panel.h"

namespace {

using framework::Json;
using velmora::ScenarioUiPanel;
using velmora::ScenarioUiRenderContext;
using velmora::ScenarioUiRendererRegistry;

ScenarioUiRenderContext routedFlatContext(const Json& spec) {
    ScenarioUiRenderContext context;
    context.spec =
        std::make_shared<velmora::ScenarioUiSpec>(velmora::ScenarioUiSpec::fromJson(spec));
    return context;
}

ScenarioUiRenderContext routedDocumentContext(const Json& document) {
    ScenarioUiRenderContext context;
    auto decoded = std::make_shared<velmora::ScenarioUiDocument>(
        velmora::ScenarioUiDocument::fromJson(document));
    context.spec = std::make_shared<velmora::ScenarioUiSpec>(decoded->previewSpec());
    context.document = std::move(decoded);
    return context;
}

QString routedClassName(const QWidget* view) {
    return QString::fromLatin1(view->metaObject()->className());
}

TEST(ScenarioUiRendererRegistryTest, TableHoldsTheFortyOneKeysInOrder) {
    ScenarioUiRendererRegistry::initialize();
    const QList<QString> expected = {"panel",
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
                                     "builtin.asset_import_panel",
                                     "asset.fileUpload",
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
    ASSERT_EQ(expected.size(), 41);
    // A later test may register a key of its own after these.
    EXPECT_EQ(ScenarioUiRendererRegistry::keys().mid(0, 41), expected);

    // A second initialisation or build adds nothing.
    const qsizetype before = ScenarioUiRendererRegistry::keys().size();
    ScenarioUiRendererRegistry::initialize();
    std::unique_ptr<QWidget>(
        ScenarioUiRendererRegistry::build(nullptr, routedFlatContext(Json::object())));
    EXPECT_EQ(ScenarioUiRendererRegistry::keys().size(), before);
}

TEST(ScenarioUiRendererRegistryTest, FlatSpecsGoByRendererKeyWithPanelAsFallback) {
    using Presentation = ScenarioUiPanel::Presentation;
    const struct {
        const char* name;
        Json spec;
        Presentation presentation;
    } cases[] = {
        {"a table without a renderer", Json{{"kind", "table"}}, Presentation::plain},
        {"json with blanks around it", Json{{"renderer", "  json "}}, Presentation::json},
        {"the markdown kind", Json{{"kind", "markdown"}}, Presentation::markdown},
        {"Markdown with a capital is unknown", Json{{"renderer", "Markdown"}}, Presentation::plain},
        {"detail", Json{{"renderer", "detail"}}, Presentation::plain},
        {"a built-in panel name", Json{{"renderer", "builtin.mdt_orchestrator_panel"}},
         Presentation::plain},
        {"asset.imagePreview is not routed", Json{{"renderer", "asset.imagePreview"}},
         Presentation::plain},
        {"imagePreview is not routed", Json{{"renderer", "imagePreview"}}, Presentation::plain},
        {"audioUpload is not routed", Json{{"renderer", "audioUpload"}}, Presentation::plain},
        {"an unknown key", Json{{"renderer", "whatever"}}, Presentation::plain},
    };
    for (const auto& c : cases) {
        std::unique_ptr<QWidget> view(
            ScenarioUiRendererRegistry::build(nullptr, routedFlatContext(c.spec)));
        auto* panel = qobject_cast<ScenarioUiPanel*>(view.get());
        ASSERT_NE(panel, nullptr) << c.name << ": " << routedClassName(view.get()).toStdString();
        EXPECT_EQ(panel->presentation(), c.presentation) << c.name;
    }
}

TEST(ScenarioUiRendererRegistryTest, DomainKeysReachTheirDomainPanels) {
    const struct {
        const char* key;
        const char* panel;
    } cases[] = {{"asset.gallery", "scenarioAssetPanel"},
                 {"domain.inquiry.timeline", "scenarioDomainTimeline"},
                 {"mocaAssessment", "scenarioDomainDocument"},
                 {"inquiryForm", "scenarioDomainForm"}};
    for (const auto& c : cases) {
        std::unique_ptr<QWidget> view(ScenarioUiRendererRegistry::build(
            nullptr, routedFlatContext(Json{{"renderer", c.key}})));
        EXPECT_EQ(view->objectName(), QString::fromLatin1(c.panel)) << c.key;
    }
}

TEST(ScenarioUiRendererRegistryTest, LegacyDocumentsGoByTheirSpecNeverToAModule) {
    // Bound to a module the registry does not know, which an app document would report.
    ScenarioUiRenderContext context = routedDocumentContext(
        Json{{"kind", "json"}, {"title", "旧文档"}, {"moduleBinding", {{"moduleId", "demo"}}}});
    ASSERT_EQ(context.document->mode(), velmora::ScenarioUiDocumentMode::legacy);
    std::unique_ptr<QWidget> view(ScenarioUiRendererRegistry::build(nullptr, context));
    auto* panel = qobject_cast<ScenarioUiPanel*>(view.get());
    ASSERT_NE(panel, nullptr) << routedClassName(view.get()).toStdString();
    EXPECT_EQ(panel->presentation(), ScenarioUiPanel::Presentation::json);
}

TEST(ScenarioUiRendererRegistryTest, AppDocumentsGoToValidationThenModuleThenDocumentView) {
    const Json heavyRow =
        Json{{"type", "horizontal"}, {"children", Json::array({{{"type", "card"}}})}};
    const struct {
        const char* name;
        Json document;
        const char* panel;
    } cases[] = {
        {"a plain app document", Json{{"kind", "app"}, {"layoutPreset", "dashboard"}},
         "velmora::ScenarioSduiDocumentView"},
        {"warnings alone never block",
         Json{{"kind", "scenarioApp"},
              {"moduleBinding", {{"moduleId", "report-review"}}},
              {"layout", {{"dataSource", "x"}}}},
         "velmora::ScenarioSduiDocumentView"},
        {"an error blocks", Json{{"kind", "scenarioApp"}, {"layoutPreset", " Wizard "}},
         "velmora::ScenarioUiValidationFailurePanel"},
        {"an error blocks a module-bound document too",
         Json{{"kind", "scenarioApp"},
              {"moduleBinding", {{"moduleId", "free-chat"}}},
              {"layout", heavyRow}},
         "velmora::ScenarioUiValidationFailurePanel"},
        {"an unknown module",
         Json{{"kind", "scenarioApp"}, {"moduleBinding", {{"moduleId", "demo"}}}},
         "velmora::ScenarioModuleRuntimeErrorPanel"},
    };
    for (const auto& c : cases) {
        ScenarioUiRenderContext context = routedDocumentContext(c.document);
        ASSERT_EQ(context.document->mode(), velmora::ScenarioUiDocumentMode::app) << c.name;
        std::unique_ptr<QWidget> view(ScenarioUiRendererRegistry::build(nullptr, context));
        ASSERT_NE(view, nullptr) << c.name;
        EXPECT_EQ(routedClassName(view.get()), QString::fromLatin1(c.panel)) << c.name;
    }
}

TEST(ScenarioUiRendererRegistryTest, ABuilderThatThrowsGivesThePlaceholder) {
    ScenarioUiRendererRegistry::registerBuilder(
        QStringLiteral("test.throwing"), [](QWidget*, const ScenarioUiRenderContext&) -> QWidget* {
            throw std::runtime_error("broken builder");
        });
    std::unique_ptr<QWidget> view(ScenarioUiRendererRegistry::build(
        nullptr, routedFlatContext(Json{{"renderer", "test.throwing"}})));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->objectName(), QStringLiteral("scenarioPlaceholder"));
    const QStringList texts = scenario_test::labelTexts(view.get());
    EXPECT_TRUE(texts.join(u'\n').contains(QStringLiteral("test.throwing")))
        << texts.join(u'|').toStdString();
}

}  // namespace

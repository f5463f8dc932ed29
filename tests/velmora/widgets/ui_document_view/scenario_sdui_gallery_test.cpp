// Every layout template, drawn in every experience mode with and without a runtime controller.
#include <gtest/gtest.h>

#include <QLabel>

#include "support/print_to.h"
#include "velmora/core/scenario/layout/scenario_layout_template_registry.h"
#include "velmora/core/scenario/models/scenario_ui_document.h"
#include "velmora/core/scenario/runtime/scenario_runtime_controller.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_registry.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_document_view.h"

namespace {

using framework::Json;

TEST(ScenarioSduiGalleryTest, EveryTemplateBuildsInEveryMode) {
    const QStringList modes{"productPreview", "designPreview", "interactivePreview", "debugPreview",
                            "runtimeRun"};
    const auto& definitions = velmora::ScenarioLayoutTemplateRegistry::definitions();
    ASSERT_EQ(definitions.size(), 13);
    for (const auto& definition : definitions) {
        // A document naming only its preset is drawn from the template.
        const auto document =
            std::make_shared<velmora::ScenarioUiDocument>(velmora::ScenarioUiDocument::fromJson(
                Json{{"kind", "app"}, {"layoutPreset", definition.id}, {"title", "画廊"}}));
        for (const QString& mode : modes) {
            for (const bool withController : {false, true}) {
                velmora::ScenarioRuntimeController controller;
                velmora::ScenarioUiRenderContext render;
                render.document = document;
                render.previewMode = mode;
                if (withController) render.runtimeController = &controller;
                const std::string where = (definition.id + u' ' + mode).toStdString() +
                                          (withController ? " controller" : "");
                std::unique_ptr<QWidget> view;
                ASSERT_NO_THROW(
                    view.reset(velmora::ScenarioSduiComponentRegistry::buildDocument(render)))
                    << where;
                ASSERT_NE(view, nullptr) << where;
                // The compiled template has screens or a layout, so something is drawn.
                EXPECT_FALSE(view->findChildren<QWidget*>().isEmpty()) << where;
                if (withController) {
                    controller.setUiValue(QStringLiteral("screen"), Json("nothing"));
                    EXPECT_NO_THROW(static_cast<velmora::ScenarioSduiDocumentView*>(view.get())
                                        ->applyPendingChanges())
                        << where;
                }
            }
        }
    }
}

}  // namespace

#include "velmora/widgets/scenario/scenario_sdui_document_renderer.h"

#include "velmora/core/scenario/models/scenario_ui_document.h"
#include "velmora/widgets/scenario/scenario_sdui_component_registry.h"

namespace velmora {

QWidget* ScenarioSduiDocumentRenderer::build(const ScenarioUiRenderContext& context) {
    const ScenarioUiDocument* document = context.document.get();
    if (!document || document->mode() != ScenarioUiDocumentMode::app) return nullptr;
    if (document->hasBlockingValidationErrors()) return nullptr;
    if (ScenarioUiDocument::isModuleBoundDocument(document->json())) return nullptr;
    return ScenarioSduiComponentRegistry::buildDocument(context);
}

}  // namespace velmora

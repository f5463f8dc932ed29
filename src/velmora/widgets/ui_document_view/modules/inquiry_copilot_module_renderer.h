#pragma once

#include "velmora/widgets/ui_document_view/modules/scenario_module_runtime_registry.h"

namespace velmora {

// The native renderer of the module "inquiry-copilot": the copilot view over the run's runtime
// controller, or the runtime error panel when the render context has none.
class InquiryCopilotModuleRenderer : public ScenarioModuleRenderer {
public:
    QString moduleId() const override;
    QWidget* build(QWidget* parent, const ScenarioUiRenderContext& context,
                   const ScenarioModuleDefinition& definition) const override;
};

}  // namespace velmora

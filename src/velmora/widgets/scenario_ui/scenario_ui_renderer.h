#pragma once

#include "velmora/widgets/scenario_ui/scenario_ui_render_context.h"

class QWidget;

namespace velmora {

// Builds the scenario UI panel of a message; registered in the service locator by the scenario
// renderers. Without one the bubble shows BusinessArtifactPanel. UI thread.
class IScenarioUiRenderer {
public:
    virtual ~IScenarioUiRenderer() = default;
    virtual QWidget* build(const ScenarioUiRenderContext& context) = 0;
};

}  // namespace velmora

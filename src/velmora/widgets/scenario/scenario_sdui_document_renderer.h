#pragma once

#include "velmora/widgets/scenario_ui_renderer.h"

namespace velmora {

// Draws app documents through the layout-document renderer; every other document (legacy flat
// specs, documents blocked by validation or bound to a fixed module) gives null, so the chat
// shows its flat panel.
class ScenarioSduiDocumentRenderer : public IScenarioUiRenderer {
public:
    QWidget* build(const ScenarioUiRenderContext& context) override;
};

}  // namespace velmora

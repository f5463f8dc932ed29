#pragma once

#include <QCoroTask>

#include "velmora/core/scenario/models/scenario_ui.h"
#include "velmora/widgets/scenario/scenario_ui_render_context.h"

namespace velmora {

// Runs what a component's action asks of the running app: moving to a screen, patching the
// form and UI state, importing assets and recording audio. The asset store is not part of this
// runtime yet, so imports and recordings only say so.
class ScenarioAssetControlCoordinator {
public:
    // True when one of its rules handled the action; the caller toasts the label on false.
    static QCoro::Task<bool> handleAction(ScenarioUiRenderContext context,
                                          ScenarioUiActionSpec action);
};

}  // namespace velmora

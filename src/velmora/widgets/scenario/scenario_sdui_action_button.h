#pragma once

#include <QPushButton>

#include "velmora/core/scenario/models/scenario_ui.h"
#include "velmora/widgets/scenario/scenario_ui_render_context.h"

namespace velmora {

class ScenarioSduiComponentContext;

// The button of one action of a node. Pressing it asks first when the action wants
// confirmation, then hands the action to the asset control coordinator, and toasts the label
// when nothing handled it.
class ScenarioSduiActionButton : public QPushButton {
    Q_OBJECT
public:
    // Null when the action's own rules or the node's hide it; inactive when either disables it.
    static ScenarioSduiActionButton* create(ScenarioUiActionSpec action,
                                            const ScenarioSduiComponentContext& context,
                                            QWidget* parent);

    const ScenarioUiActionSpec& action() const { return _action; }

    // What pressing does, for any owner that raises an action: the confirmation when asked,
    // then the coordinator, then a toast of the label when nothing handled it. Nothing happens
    // after `owner` is gone.
    static void invoke(QWidget* owner, ScenarioUiActionSpec action,
                       ScenarioUiRenderContext context);

private:
    ScenarioSduiActionButton(ScenarioUiActionSpec action, ScenarioUiRenderContext renderContext,
                             QWidget* parent);
    void applyStyle();

    ScenarioUiActionSpec _action;
    ScenarioUiRenderContext _renderContext;
};

}  // namespace velmora

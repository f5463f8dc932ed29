#pragma once

#include <QPushButton>

#include "velmora/core/scenario/models/scenario_ui.h"
#include "velmora/widgets/scenario_ui/scenario_ui_render_context.h"

namespace velmora {

// The button of one action of a domain panel, always enabled: its icon and label in the button
// kind of its style. Pressing it confirms when asked, hands the action to the coordinator and
// toasts the label when nothing handled it, each step only while the button exists.
class ScenarioDomainActionButton : public QPushButton {
    Q_OBJECT
public:
    ScenarioDomainActionButton(ScenarioUiActionSpec action, ScenarioUiRenderContext context,
                               QWidget* parent = nullptr);

    const ScenarioUiActionSpec& action() const { return _action; }
    // The icon of the lower-cased name: the generic panel's names, "upload", "image", "mic" and
    // "record"; a lightning bolt for anything else.
    static QString _iconForAction(const std::optional<QString>& name);

private:
    ScenarioUiActionSpec _action;
    ScenarioUiRenderContext _context;
};

}  // namespace velmora

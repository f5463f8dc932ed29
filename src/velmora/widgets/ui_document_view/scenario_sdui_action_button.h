#pragma once

#include <QPushButton>
#include <optional>

#include "framework/core/json/json.h"
#include "velmora/core/scenario/models/scenario_ui.h"
#include "velmora/widgets/scenario_ui/scenario_ui_render_context.h"

namespace velmora {

class ScenarioSduiComponentContext;

// The button of one action of a node. Pressing it asks first when the action wants
// confirmation, then hands the action to the asset control coordinator, and toasts the label
// when nothing handled it. UI thread.
class ScenarioSduiActionButton : public QPushButton {
    Q_OBJECT
public:
    // Null when the action's own rules (evaluated with `disable`) or the node's hide it;
    // inactive when either disables it. The icon is `iconName` when given, else the action's.
    static ScenarioSduiActionButton* create(ScenarioUiActionSpec action,
                                            const ScenarioSduiComponentContext& context,
                                            QWidget* parent,
                                            std::optional<QString> iconName = std::nullopt);

    const ScenarioUiActionSpec& action() const { return _action; }
    const QString& iconName() const { return _iconName; }

    // What pressing does, for any owner that raises an action: the confirmation when asked,
    // then (while `owner` exists) the coordinator, then a toast of the label when nothing
    // handled it. Nothing happens after `owner` is gone; a failure is logged "(non-fatal)".
    static void invoke(QWidget* owner, ScenarioUiActionSpec action,
                       ScenarioUiRenderContext context);

    // The action a button node stands for: its first "actions" entry; else its "action" map
    // read before the node's own keys; else the node's own keys. The type never falls back to
    // the node's "type" (that is the component type): "kind" (with a map), "kind" then
    // "actionType" (without), else none, so that the event decides.
    static ScenarioUiActionSpec _actionFromComponent(const framework::Json& node);
    // "primary"; "destructive" or "danger"; "ghost" or "text"; anything else secondary.
    static ScenarioUiActionStyle _parseActionStyle(const std::optional<QString>& name);
    // The kit icon of an action's icon word; a lightning bolt for any other word.
    static QString _iconForAction(const std::optional<QString>& name);

private:
    ScenarioSduiActionButton(ScenarioUiActionSpec action, ScenarioUiRenderContext renderContext,
                             QString iconName, QWidget* parent);
    void applyStyle();

    ScenarioUiActionSpec _action;
    ScenarioUiRenderContext _renderContext;
    QString _iconName;
};

}  // namespace velmora

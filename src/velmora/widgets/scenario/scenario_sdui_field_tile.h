#pragma once

#include <QFrame>

#include "framework/core/json/json.h"
#include "velmora/core/scenario/models/scenario_ui.h"

namespace velmora {

class ScenarioSduiComponentContext;
struct ScenarioUiRenderContext;

// One field of a node: its label (with a "required" chip) above its value, or its placeholder
// while it has none. Values show read-only; editors are not part of this tile yet.
class ScenarioSduiFieldTile : public QFrame {
    Q_OBJECT
public:
    // Null when the field's own rules hide it; the owning node's rules are not consulted.
    static ScenarioSduiFieldTile* create(const ScenarioUiFieldSpec& field,
                                         const ScenarioSduiComponentContext& context,
                                         QWidget* parent);

    // The controller's entry under the key in the field's scope; when that is none, or without
    // a controller, the value path (else the key) in the output data.
    static framework::Json _currentValue(const ScenarioUiRenderContext& context,
                                         const ScenarioUiFieldSpec& field);

private:
    ScenarioSduiFieldTile(const ScenarioUiFieldSpec& field, const framework::Json& value,
                          QWidget* parent);
};

}  // namespace velmora

#pragma once

#include <QColor>
#include <QFrame>

#include "framework/core/json/json.h"
#include "velmora/core/scenario/models/scenario_ui.h"

namespace velmora {

class ScenarioSduiComponentContext;
struct ScenarioUiRenderContext;

// One field of a node: its label (with a "required" chip) above its value. With a runtime
// controller the value is an editor of the field's type, which writes every change at once
// under the field's key and scope; without one it shows read-only. A placeholder stands in for
// a field without value. Editors outlive rebuilds of the view (focus and cursor stay). UI thread.
class ScenarioSduiFieldTile : public QFrame {
    Q_OBJECT
public:
    // Null when the field's own rules (evaluated with `disable`) hide it; the owning node's
    // rules are not consulted. Editors are inactive when the field's rules disable it.
    static ScenarioSduiFieldTile* create(const ScenarioUiFieldSpec& field,
                                         const ScenarioSduiComponentContext& context,
                                         QWidget* parent);

    // The controller's entry under the key in the field's scope; when that is none, or without
    // a controller, the value path (else the key) in the output data.
    static framework::Json _currentValue(const ScenarioUiRenderContext& context,
                                         const ScenarioUiFieldSpec& field);
    // What a number field writes: an integer, else a decimal, else the text as typed.
    static framework::Json _numberFieldValue(const QString& text);
    // What a list field writes: the pieces between commas, trimmed, blank ones dropped.
    static framework::Json _listFieldValue(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ScenarioSduiFieldTile(const ScenarioUiFieldSpec& field, const framework::Json& value,
                          const ScenarioSduiComponentContext& context, bool enabled,
                          QWidget* parent);
    QWidget* buildEditor(const ScenarioUiFieldSpec& field, const framework::Json& value,
                         const ScenarioSduiComponentContext& context, bool enabled);

    qreal _radius = 0;
    QColor _border;
};

}  // namespace velmora

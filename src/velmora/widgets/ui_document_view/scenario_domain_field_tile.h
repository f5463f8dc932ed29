#pragma once

#include <QWidget>

#include "framework/core/json/json.h"
#include "velmora/core/scenario/models/scenario_ui.h"
#include "velmora/widgets/scenario_ui/scenario_ui_render_context.h"

namespace velmora {

class ScenarioRuntimeController;

// One field of a domain document or form panel: its label, a "required" chip, and its value
// read-only or, with a runtime controller, as an editor that writes every change into the
// field's scope ("form", "ui" or "both"). Holds nothing between builds. UI thread.
class ScenarioDomainFieldTile : public QWidget {
    Q_OBJECT
public:
    ScenarioDomainFieldTile(ScenarioUiFieldSpec field, ScenarioUiRenderContext context,
                            QWidget* parent = nullptr);

    // The metadata's "scope", else "state", lower-cased: "ui" or "both"; anything else "form".
    static QString _fieldScope(const ScenarioUiFieldSpec& field);
    // The run's value under the key in the scope; null without a controller.
    static framework::Json _fieldValue(const ScenarioRuntimeController* controller,
                                       const ScenarioUiFieldSpec& field, const QString& scope);
    // The panel data along the field's value path, else its entry under the key; else null.
    static framework::Json _resolveFromData(const ScenarioUiRenderContext& context,
                                            const ScenarioUiFieldSpec& field);
    // "ui" the UI state; "both" the form state, then the UI state; else the form state.
    static void _writeValue(ScenarioRuntimeController* controller, const QString& key,
                            const QString& scope, framework::Json value);
    static QWidget* _readOnlyValue(QWidget* parent, const framework::Json& value,
                                   const ScenarioUiFieldSpec& field);

private:
    ScenarioUiFieldSpec _field;
    ScenarioUiRenderContext _context;
};

}  // namespace velmora

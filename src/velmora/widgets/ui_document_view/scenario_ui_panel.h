#pragma once

#include <QList>
#include <QPushButton>
#include <QWidget>

#include "framework/core/json/json.h"
#include "velmora/core/scenario/models/scenario_ui.h"
#include "velmora/widgets/scenario_ui/scenario_ui_render_context.h"

namespace velmora {

// The generic panel of a flat scenario UI record: header, description, import controls, field rows
// or a data body, the first three errors, the raw output and the record's action buttons. A "form"
// record with a runtime controller gets editors that write the form state at every change; every
// other panel is read-only. Built once from the render context; keeps no state. UI thread.
class ScenarioUiPanel : public QWidget {
    Q_OBJECT
public:
    enum class Presentation { plain, json, markdown };

    ScenarioUiPanel(ScenarioUiRenderContext context, Presentation presentation,
                    QWidget* parent = nullptr);

    Presentation presentation() const { return _presentation; }
    bool isEditable() const { return _editable; }

    // The value at the dotted path (the value itself for a blank path); null where it ends.
    static framework::Json _resolveData(const framework::Json& value,
                                        const std::optional<QString>& path);
    // One auto-typed field per entry of a non-empty map, in map order; else none.
    static QList<ScenarioUiFieldSpec> _inferFields(const framework::Json& data);
    // The maps of the metadata's "importControls" (else "imports") list, else the layout's.
    static QList<ScenarioUiActionSpec> _resolveImportControls(const ScenarioUiSpec& spec);

private:
    QWidget* buildHeader(QWidget* parent);
    QWidget* buildFieldRow(QWidget* parent, const ScenarioUiFieldSpec& field,
                           const framework::Json& data);
    QWidget* buildEditor(QWidget* parent, const ScenarioUiFieldSpec& field,
                         const framework::Json& rowValue);
    QWidget* buildDataBody(QWidget* parent, const framework::Json& data);
    QWidget* buildErrors(QWidget* parent);
    QWidget* buildRawOutput(QWidget* parent);
    QWidget* buildActionRow(QWidget* parent, const QList<ScenarioUiActionSpec>& actions);

    ScenarioUiRenderContext _context;
    ScenarioUiSpec _spec;
    Presentation _presentation;
    bool _editable = false;
};

// The button of one record action: its icon and label in the look of its style, always enabled.
// Pressing it confirms when asked, hands the action to the coordinator and toasts the label
// when nothing handled it.
class ScenarioUiActionButton : public QPushButton {
    Q_OBJECT
public:
    ScenarioUiActionButton(ScenarioUiActionSpec action, ScenarioUiRenderContext context,
                           QWidget* parent = nullptr);

    const ScenarioUiActionSpec& action() const { return _action; }
    // The icon of a lower-cased name: refresh, forward, copy, save, edit, open, close, else bolt.
    static QString _iconForAction(const std::optional<QString>& name);

private:
    ScenarioUiActionSpec _action;
    ScenarioUiRenderContext _context;
};

}  // namespace velmora

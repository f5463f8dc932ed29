#pragma once

#include <QString>
#include <functional>

#include "framework/core/json/json.h"
#include "velmora/core/scenario/models/scenario_ui.h"

class QWidget;

namespace velmora {

// The editor of one flat-UI-record field, shared by the generic panel and the domain field tiles: a
// drop-down of the options, a "是"/"否" switch, a one-line or multi-line text input. Each change
// goes to `write` at once; a text input takes the current value's text only when it is made.
// UI thread.
class ScenarioUiFieldEditor {
public:
    using Writer = std::function<void(framework::Json)>;
    // The generic panel gives any field with options the drop-down and monospace to code and
    // json; the domain tiles give it only to untyped and text-like fields and monospace to
    // markdown as well.
    enum class Flavor { panel, domainTile };

    static QWidget* build(QWidget* parent, const ScenarioUiFieldSpec& field,
                          const framework::Json& current, Writer write,
                          const ScenarioUiStyleSpec& style, Flavor flavor);
    // The value written for a text: a number field's number when it parses (else the text), a
    // list field's trimmed non-empty pieces between commas, any other field's text.
    static framework::Json editedValue(ScenarioUiFieldType type, const QString& text);
};

}  // namespace velmora

#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace velmora {

class ScenarioRuntimeController;
class ScenarioSduiComponentContext;
struct ScenarioUiRenderContext;

// The controller state one node read while it was built: form and UI keys, or a whole state map.
// A view rebuilds a node when a key it read changes.
struct ScenarioSduiReadLog {
    QSet<QString> formKeys;
    QSet<QString> uiKeys;
    bool wholeState = false;

    bool isEmpty() const { return formKeys.isEmpty() && uiKeys.isEmpty() && !wholeState; }
    void unite(const ScenarioSduiReadLog& other);
    bool operator==(const ScenarioSduiReadLog&) const = default;
};

// While one exists, the readers below note their controller reads in its log (the innermost
// recording of the thread wins). UI thread.
class ScenarioSduiReadRecording {
public:
    explicit ScenarioSduiReadRecording(ScenarioSduiReadLog& log);
    ~ScenarioSduiReadRecording();
    ScenarioSduiReadRecording(const ScenarioSduiReadRecording&) = delete;
    ScenarioSduiReadRecording& operator=(const ScenarioSduiReadRecording&) = delete;

    // Adds reads made earlier (a reused result) to the innermost recording, when there is one.
    static void replay(const ScenarioSduiReadLog& reads);

private:
    ScenarioSduiReadLog* _previous;
};

// Where components find and keep their values: state keys and scopes of the runtime controller,
// paths into its state and into the output data. Null stands for "no value".
class ScenarioSduiBindings {
public:
    // The first non-blank of "bind", "valuePath", "stateKey", "key", "id" (else "value"); of a
    // dotted text only the part after the last dot.
    static QString _resolveComponentStateKey(const framework::Json& node);
    // "ui", "both" or "form", from "scope" else "state", lower-cased and not trimmed.
    static QString _resolveComponentScope(const framework::Json& node);
    // The controller's entry in the scope; without a controller, the value the node's binding
    // (else its key) reaches in the output data.
    static framework::Json _readComponentCurrentValue(const ScenarioUiRenderContext& context,
                                                      const framework::Json& node,
                                                      const QString& scope, const QString& key);
    static void _writeComponentValueToRuntime(ScenarioRuntimeController& controller,
                                              const QString& scope, const QString& key,
                                              const framework::Json& value);
    // A checkbox chip turned on or off: the selection (in the order options were added) with the
    // option added or removed, written as a list of texts under the scope and key.
    static QList<QString> _toggleCheckboxOption(ScenarioRuntimeController& controller,
                                                const QString& scope, const QString& key,
                                                QList<QString> selected, const QString& option,
                                                bool on);
    // Dotted segments, trimmed, empty ones skipped; "length" of a list, map or text; map entries
    // by the segment (or the segment read as an integer); list elements by index. A blank path
    // gives the start itself.
    static framework::Json _resolveComponentDataPath(const framework::Json& start,
                                                     const QString& path);
    // A path whose first segment names the root: "form"/"formState", "ui"/"uiState",
    // "workflow", "state" (with "form.", "ui." or "workflow." after it, else the UI state) or
    // "data"; any other root walks the whole path in a map of those four.
    static framework::Json _resolveRuntimePath(const ScenarioUiRenderContext& context,
                                               const QString& path);

    // The raw value through the context's resolveReference; a text that then reaches a value as
    // a runtime path gives that value, else the reference's result (a literal shows as written).
    static framework::Json _resolveComponentValue(const ScenarioSduiComponentContext& context,
                                                  const framework::Json& raw);
    // The first of "source", "preview", "bind", "value", "content", "text", "data" present,
    // resolved; when that gives none, the node's current value.
    static framework::Json _componentPreviewSource(const ScenarioSduiComponentContext& context,
                                                   const framework::Json& node);
    // The display source as text: a text itself, a map or list as indented JSON, another value
    // in its text form, none as the empty text.
    static QString _componentDisplayText(const ScenarioSduiComponentContext& context,
                                         const framework::Json& node);
    // JSON indented by two blanks; the text form of a value JSON cannot encode.
    static QString _jsonEncode(const framework::Json& value);

    // A path trimmed and split at its first dot into the root and the rest; none when blank.
    struct RootedPath {
        QString text;
        QString root;
        QString rest;
    };
    static std::optional<RootedPath> _splitRootedPath(const QString& path);

    // The form state, the UI state and the form state's "workflow" entry as one map (each an
    // empty map when missing); noted as a read of the whole state.
    static framework::Json _stateRootMap(const ScenarioUiRenderContext& context);
};

}  // namespace velmora

#include "velmora/widgets/ui_document_view/scenario_sdui_bindings.h"

#include <QStringList>

#include "framework/core/json/json_text_form.h"
#include "velmora/core/scenario/runtime/scenario_runtime_controller.h"
#include "velmora/widgets/scenario_ui/scenario_ui_render_context.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_context.h"

namespace velmora {

namespace {

using framework::Json;

thread_local ScenarioSduiReadLog* currentReadLog = nullptr;

enum class StateMap { form, ui };

void noteKeyRead(StateMap map, const QString& key) {
    if (!currentReadLog) return;
    (map == StateMap::form ? currentReadLog->formKeys : currentReadLog->uiKeys).insert(key);
}

void noteWholeRead() {
    if (currentReadLog) currentReadLog->wholeState = true;
}

QString trimmedTextOf(const Json& node, const char* key) {
    if (!node.is_object()) return {};
    const auto found = node.find(key);
    if (found == node.end() || found->is_null()) return {};
    return framework::json::textForm(*found).trimmed();
}

Json emptyMapIfNull(Json value) { return value.is_object() ? value : Json::object(); }

// The state map of `map` walked by `rest`. A first segment that names a key reads only that
// entry of the controller, so a node records the key it depends on, not the whole map.
Json readStateMap(const ScenarioUiRenderContext& context, StateMap map, const QString& rest) {
    ScenarioRuntimeController* controller = context.runtimeController.data();
    if (!controller) return Json();
    // The first segment that is not blank, and where the rest after it begins.
    const QStringView path(rest);
    QStringView first;
    qsizetype after = path.size();
    for (qsizetype start = 0; start <= path.size();) {
        const qsizetype dot = path.indexOf(u'.', start);
        const qsizetype end = dot < 0 ? path.size() : dot;
        first = path.sliced(start, end - start).trimmed();
        if (!first.isEmpty()) {
            after = dot < 0 ? path.size() : dot + 1;
            break;
        }
        start = end + 1;
    }
    if (first.isEmpty() || first == u"length") {
        noteWholeRead();
        const Json whole =
            map == StateMap::form ? controller->snapshotFormState() : controller->snapshotUiState();
        return ScenarioSduiBindings::_resolveComponentDataPath(whole, rest);
    }
    const QString key = first.toString();
    noteKeyRead(map, key);
    const Json value =
        map == StateMap::form ? controller->formValue(key) : controller->uiValue(key);
    if (value.is_null() || after >= path.size()) return value;
    return ScenarioSduiBindings::_resolveComponentDataPath(value, path.sliced(after).toString());
}

}  // namespace

ScenarioSduiReadRecording::ScenarioSduiReadRecording(ScenarioSduiReadLog& log)
    : _previous(currentReadLog) {
    currentReadLog = &log;
}

ScenarioSduiReadRecording::~ScenarioSduiReadRecording() { currentReadLog = _previous; }

void ScenarioSduiReadRecording::replay(const ScenarioSduiReadLog& reads) {
    if (currentReadLog) currentReadLog->unite(reads);
}

void ScenarioSduiReadLog::unite(const ScenarioSduiReadLog& other) {
    formKeys.unite(other.formKeys);
    uiKeys.unite(other.uiKeys);
    wholeState = wholeState || other.wholeState;
}

QString ScenarioSduiBindings::_resolveComponentStateKey(const Json& node) {
    for (const char* key : {"bind", "valuePath", "stateKey", "key", "id"}) {
        const QString text = trimmedTextOf(node, key);
        if (text.isEmpty()) continue;
        const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
        return dot < 0 ? text : text.mid(dot + 1);
    }
    return QStringLiteral("value");
}

QString ScenarioSduiBindings::_resolveComponentScope(const Json& node) {
    QString scope;
    if (node.is_object()) {
        for (const char* key : {"scope", "state"}) {
            const auto found = node.find(key);
            if (found != node.end() && !found->is_null()) {
                scope = framework::json::textForm(*found).toLower();
                break;
            }
        }
    }
    if (scope == u"ui" || scope == u"both") return scope;
    return QStringLiteral("form");
}

Json ScenarioSduiBindings::_readComponentCurrentValue(const ScenarioUiRenderContext& context,
                                                      const Json& node, const QString& scope,
                                                      const QString& key) {
    if (ScenarioRuntimeController* controller = context.runtimeController.data()) {
        if (scope == u"ui") {
            noteKeyRead(StateMap::ui, key);
            return controller->uiValue(key);
        }
        noteKeyRead(StateMap::form, key);
        Json value = controller->formValue(key);
        if (scope == u"both" && value.is_null()) {
            noteKeyRead(StateMap::ui, key);
            return controller->uiValue(key);
        }
        return value;
    }
    const Json& data = context.dataOrNull();
    QString binding = trimmedTextOf(node, "bind");
    if (binding.isEmpty()) binding = trimmedTextOf(node, "valuePath");
    Json value = _resolveComponentDataPath(data, binding.isEmpty() ? key : binding);
    if (value.is_null() && data.is_object()) {
        const auto found = data.find(key.toStdString());
        if (found != data.end()) return *found;
    }
    return value;
}

void ScenarioSduiBindings::_writeComponentValueToRuntime(ScenarioRuntimeController& controller,
                                                         const QString& scope, const QString& key,
                                                         const Json& value) {
    if (scope == u"ui") {
        controller.setUiValue(key, value);
    } else if (scope == u"both") {
        controller.setFormValue(key, value);
        controller.setUiValue(key, value);
    } else {
        controller.setFormValue(key, value);
    }
}

Json ScenarioSduiBindings::_resolveComponentDataPath(const Json& start, const QString& path) {
    if (path.trimmed().isEmpty()) return start;
    const Json* current = &start;
    Json counted;
    for (const QString& raw : path.split(QLatin1Char('.'))) {
        const QString segment = raw.trimmed();
        if (segment.isEmpty()) continue;
        if (segment == u"length") {
            if (current->is_array() || current->is_object()) {
                counted = Json(current->size());
                current = &counted;
                continue;
            }
            if (current->is_string()) {
                counted = Json(framework::json::utf8Text(current->get<std::string>()).size());
                current = &counted;
                continue;
            }
        }
        bool isIndex = false;
        const qlonglong index = segment.toLongLong(&isIndex);
        if (current->is_object()) {
            auto found = current->find(segment.toStdString());
            if (found == current->end() && isIndex)
                found = current->find(QString::number(index).toStdString());
            if (found == current->end()) return Json();
            current = &*found;
        } else if (current->is_array()) {
            if (!isIndex || index < 0 || index >= qlonglong(current->size())) return Json();
            current = &(*current)[std::size_t(index)];
        } else {
            return Json();
        }
    }
    return *current;
}

Json ScenarioSduiBindings::_resolveRuntimePath(const ScenarioUiRenderContext& context,
                                               const QString& path) {
    const std::optional<RootedPath> split = _splitRootedPath(path);
    if (!split) return Json();
    const auto& [text, root, rest] = *split;
    if (root == u"form" || root == u"formState") return readStateMap(context, StateMap::form, rest);
    if (root == u"ui" || root == u"uiState") return readStateMap(context, StateMap::ui, rest);
    if (root == u"workflow")
        return readStateMap(context, StateMap::form, QStringLiteral("workflow.") + rest);
    if (root == u"state") {
        for (const auto& [prefix, map] :
             {std::pair{u"form.", StateMap::form}, std::pair{u"ui.", StateMap::ui}}) {
            if (rest.startsWith(QStringView(prefix)))
                return readStateMap(context, map, rest.mid(QStringView(prefix).size()));
        }
        if (rest.startsWith(u"workflow.")) return readStateMap(context, StateMap::form, rest);
        return readStateMap(context, StateMap::ui, rest);
    }
    if (root == u"data") return _resolveComponentDataPath(context.dataOrNull(), rest);
    // Only a root with blanks around one of the map's keys reaches anything there; any other
    // text (a literal, mostly) gives none without counting as a read of the whole state.
    static const QSet<QString> kSpacedRoots{QStringLiteral("form"), QStringLiteral("ui"),
                                            QStringLiteral("workflow"), QStringLiteral("data")};
    if (!kSpacedRoots.contains(root.trimmed())) return Json();
    Json all = _stateRootMap(context);
    all["data"] = context.dataOrNull();
    return _resolveComponentDataPath(all, text);
}

QList<QString> ScenarioSduiBindings::_toggleCheckboxOption(ScenarioRuntimeController& controller,
                                                           const QString& scope, const QString& key,
                                                           QList<QString> selected,
                                                           const QString& option, bool on) {
    if (on && !selected.contains(option)) selected.append(option);
    if (!on) selected.removeAll(option);
    Json values = Json::array();
    for (const QString& value : selected) values.push_back(value);
    _writeComponentValueToRuntime(controller, scope, key, values);
    return selected;
}

Json ScenarioSduiBindings::_resolveComponentValue(const ScenarioSduiComponentContext& context,
                                                  const Json& raw) {
    Json resolved = context.resolveReference(raw);
    if (resolved.is_string()) {
        Json found = _resolveRuntimePath(context.renderContext(), resolved.get<QString>());
        if (!found.is_null()) return found;
    }
    return resolved;
}

Json ScenarioSduiBindings::_componentPreviewSource(const ScenarioSduiComponentContext& context,
                                                   const Json& node) {
    if (node.is_object()) {
        for (const char* key : {"source", "preview", "bind", "value", "content", "text", "data"}) {
            const auto found = node.find(key);
            if (found == node.end() || found->is_null()) continue;
            Json value = _resolveComponentValue(context, *found);
            if (!value.is_null()) return value;
            break;
        }
    }
    return _readComponentCurrentValue(context.renderContext(), node, _resolveComponentScope(node),
                                      _resolveComponentStateKey(node));
}

QString ScenarioSduiBindings::_componentDisplayText(const ScenarioSduiComponentContext& context,
                                                    const Json& node) {
    const Json source = _componentPreviewSource(context, node);
    if (source.is_null()) return {};
    if (source.is_string()) return source.get<QString>();
    if (source.is_object() || source.is_array()) return _jsonEncode(source);
    return framework::json::textForm(source);
}

QString ScenarioSduiBindings::_jsonEncode(const Json& value) {
    try {
        return QString::fromStdString(value.dump(2));
    } catch (const Json::exception&) {
        // Texts that are no valid UTF-8 have no JSON form.
        return framework::json::textForm(value);
    }
}

std::optional<ScenarioSduiBindings::RootedPath> ScenarioSduiBindings::_splitRootedPath(
    const QString& path) {
    const QString text = path.trimmed();
    if (text.isEmpty()) return std::nullopt;
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot < 0) return RootedPath{text, text, QString()};
    return RootedPath{text, text.left(dot), text.mid(dot + 1)};
}

Json ScenarioSduiBindings::_stateRootMap(const ScenarioUiRenderContext& context) {
    noteWholeRead();
    ScenarioRuntimeController* controller = context.runtimeController.data();
    const Json form = controller ? controller->snapshotFormState() : Json::object();
    const Json ui = controller ? controller->snapshotUiState() : Json::object();
    const auto workflow = form.find("workflow");
    return Json{{"form", emptyMapIfNull(form)},
                {"ui", emptyMapIfNull(ui)},
                {"workflow", workflow == form.end() ? Json::object() : emptyMapIfNull(*workflow)}};
}

}  // namespace velmora

#include "velmora/core/scenario/models/scenario_ui_document.h"

#include <QMultiHash>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "velmora/core/scenario/layout/scenario_layout_template_registry.h"
#include "velmora/core/utils/scenario_value_coercion.h"

namespace velmora {

using framework::Json;
using Registry = ScenarioLayoutTemplateRegistry;

struct ScenarioUiDocument::Data {
    ScenarioUiDocumentMode mode = ScenarioUiDocumentMode::legacy;
    std::shared_ptr<const Json> json;  // shared with a runtime document that equals it
    ScenarioUiLayoutValidationResult validation;

    mutable std::once_flag indexOnce;
    mutable QHash<QString, const Json*> index;
    mutable std::once_flag runtimeOnce;
    mutable std::shared_ptr<const ScenarioUiDocument> runtime;
};

namespace {

// The six nesting keys in walk order; a map value is one value, a list gives its elements.
template <class Visit>
void forEachNestedValue(const Json& map, Visit&& visit) {
    for (const char* key : {"children", "components", "fields", "screens", "regions", "layout"}) {
        const Json* value = firstPresent(map, {key});
        if (!value) continue;
        if (value->is_object()) {
            visit(*value);
        } else if (value->is_array()) {
            for (const Json& element : *value) visit(element);
        }
    }
}

// The layout, then every map of "components", then every map of "screens".
template <class Visit>
void forEachDocumentRoot(const Json& json, Visit&& visit) {
    if (const Json* layout = firstPresent(json, {"layout"})) visit(*layout);
    for (const char* key : {"components", "screens"}) {
        const Json* list = firstPresent(json, {key});
        if (!list || !list->is_array()) continue;
        for (const Json& element : *list) {
            if (element.is_object()) visit(element);
        }
    }
}

void indexComponents(const Json& value, QHash<QString, const Json*>& index) {
    if (value.is_array()) {
        for (const Json& element : value) indexComponents(element, index);
        return;
    }
    if (!value.is_object()) return;
    std::optional<QString> id = Registry::_stringOf(firstPresent(value, {"id"}));
    if (!id) id = Registry::_stringOf(firstPresent(value, {"key"}));
    if (id && Registry::_stringOf(firstPresent(value, {"type"}))) index.insert(*id, &value);
    forEachNestedValue(value, [&index](const Json& nested) { indexComponents(nested, index); });
}

void collectActionMaps(const Json& value, QList<const Json*>& out) {
    if (value.is_array()) {
        for (const Json& element : value) collectActionMaps(element, out);
        return;
    }
    if (!value.is_object()) return;
    if (const Json* actions = firstPresent(value, {"actions"}); actions && actions->is_array()) {
        for (const Json& action : *actions) {
            if (action.is_object()) out.append(&action);
        }
    }
    forEachNestedValue(value, [&out](const Json& nested) { collectActionMaps(nested, out); });
}

bool isFieldMap(const Json& map) {
    if (map.contains("key")) return true;
    return map.contains("label") &&
           (map.contains("bind") || map.contains("valuePath") || map.contains("type"));
}

void collectFieldMaps(const Json& value, QList<const Json*>& out) {
    if (value.is_array()) {
        for (const Json& element : value) collectFieldMaps(element, out);
        return;
    }
    if (!value.is_object()) return;
    if (isFieldMap(value)) out.append(&value);
    forEachNestedValue(value, [&out](const Json& nested) { collectFieldMaps(nested, out); });
}

// Drops every map whose JSON text (keys in stored order) was seen before.
std::size_t combined(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

// A hash that is equal for values whose JSON texts are equal: an integer hashes by its value
// whether it was stored signed or unsigned.
std::size_t textHash(const Json& value) {
    switch (value.type()) {
        case Json::value_t::object: {
            std::size_t seed = 1;
            for (auto it = value.begin(); it != value.end(); ++it)
                seed = combined(combined(seed, std::hash<std::string>{}(it.key())),
                                textHash(it.value()));
            return seed;
        }
        case Json::value_t::array: {
            std::size_t seed = 2;
            for (const Json& element : value) seed = combined(seed, textHash(element));
            return seed;
        }
        case Json::value_t::string:
            return combined(3, std::hash<std::string>{}(value.get_ref<const std::string&>()));
        case Json::value_t::boolean:
            return combined(4, value.get<bool>());
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return value.get<qint64>() < 0 ? combined(5, std::size_t(value.get<qint64>()))
                                           : combined(6, std::size_t(value.get<quint64>()));
        case Json::value_t::number_float:
            return combined(7, std::hash<double>{}(value.get<double>()));
        default:
            return 0;
    }
}

QList<const Json*> dedupeMaps(const QList<const Json*>& maps) {
    // Maps are grouped by the hash of their text first, so the texts are written only for maps
    // that may repeat one met before.
    QList<const Json*> out;
    QMultiHash<std::size_t, const Json*> kept;
    for (const Json* map : maps) {
        const std::size_t hash = textHash(*map);
        bool seen = false;
        for (auto it = kept.constFind(hash); !seen && it != kept.constEnd() && it.key() == hash;
             ++it)
            seen = framework::json::dumpUtf8(**it) == framework::json::dumpUtf8(*map);
        if (seen) continue;
        kept.insert(hash, map);
        out.append(map);
    }
    return out;
}

QList<const Json*> mapElementsOf(const Json* list) {
    QList<const Json*> out;
    if (!list || !list->is_array()) return out;
    for (const Json& element : *list) {
        if (element.is_object()) out.append(&element);
    }
    return out;
}

QList<Json> copiesOf(const QList<const Json*>& maps) {
    QList<Json> out;
    out.reserve(maps.size());
    for (const Json* map : maps) out.append(*map);
    return out;
}

QList<const Json*> collectActionsOf(const Json& json) {
    QList<const Json*> actions = mapElementsOf(firstPresent(json, {"actions"}));
    forEachDocumentRoot(json, [&actions](const Json& root) { collectActionMaps(root, actions); });
    return dedupeMaps(actions);
}

QList<const Json*> collectFieldsOf(const Json& json) {
    QList<const Json*> fields;
    forEachDocumentRoot(json, [&fields](const Json& root) { collectFieldMaps(root, fields); });
    fields.append(mapElementsOf(firstPresent(json, {"fields"})));
    return dedupeMaps(fields);
}

// A boolean itself; a text "true" or "false" (trimmed, any case); anything else none.
std::optional<bool> looseBoolean(const Json* value) {
    if (!value) return std::nullopt;
    if (value->is_boolean()) return value->get<bool>();
    if (!value->is_string()) return std::nullopt;
    const QString word = framework::json::utf8Text(value->get<std::string>()).trimmed().toLower();
    if (word == QLatin1String("true")) return true;
    if (word == QLatin1String("false")) return false;
    return std::nullopt;
}

ScenarioUiKind previewKindFromLayout(const Json& layout, bool hasFields) {
    std::optional<QString> word = Registry::_stringOf(firstPresent(layout, {"kind"}));
    if (!word) word = Registry::_stringOf(firstPresent(layout, {"type"}));
    if (!word) word = Registry::_stringOf(firstPresent(layout, {"renderer"}));
    const ScenarioUiKind kind = scenarioUiKindFromName(word.value_or(QString()).toLower());
    if (kind != ScenarioUiKind::panel) return kind;
    return hasFields ? ScenarioUiKind::form : ScenarioUiKind::panel;
}

// Walks the tree without recursing and refuses it past the depth or node bounds.
void checkDocumentBounds(const Json& root) {
    std::vector<std::pair<const Json*, int>> pending{{&root, 1}};
    int nodes = 0;
    while (!pending.empty()) {
        const auto [value, depth] = pending.back();
        pending.pop_back();
        if (!value->is_structured()) continue;
        if (depth > ScenarioUiDocument::kMaxDepth) {
            throw framework::JsonFormatError(
                "$", "UI document nested deeper than " +
                         std::to_string(ScenarioUiDocument::kMaxDepth) + " levels");
        }
        if (++nodes > ScenarioUiDocument::kMaxNodes) {
            throw framework::JsonFormatError(
                "$", "UI document holds more than " +
                         std::to_string(ScenarioUiDocument::kMaxNodes) + " maps and lists");
        }
        for (const Json& child : *value) {
            if (child.is_structured()) pending.emplace_back(&child, depth + 1);
        }
    }
}

}  // namespace

ScenarioUiDocument::ScenarioUiDocument(std::shared_ptr<const Data> data) : _data(std::move(data)) {}

ScenarioUiDocument ScenarioUiDocument::fromJson(const Json& j) {
    if (!j.is_object()) return _decode(Json::object());
    checkDocumentBounds(j);
    return _decode(j);
}

ScenarioUiDocument ScenarioUiDocument::_decode(Json json) {
    auto data = std::make_shared<Data>();
    data->json = std::make_shared<const Json>(std::move(json));
    data->mode =
        isAppDocument(*data->json) ? ScenarioUiDocumentMode::app : ScenarioUiDocumentMode::legacy;
    if (data->mode == ScenarioUiDocumentMode::app)
        data->validation = validateLayoutJson(*data->json);
    return ScenarioUiDocument(std::move(data));
}

bool ScenarioUiDocument::isAppDocument(const Json& document) {
    std::optional<QString> kind = Registry::_stringOf(firstPresent(document, {"kind"}));
    if (!kind) kind = Registry::_stringOf(firstPresent(document, {"type"}));
    if (kind == QLatin1String("app") || kind == QLatin1String("scenarioApp")) return true;
    const Json* version = firstPresent(document, {"schemaVersion"});
    if (!version || version->is_null()) return false;
    return document.contains("screens") || document.contains("components") ||
           document.contains("layout");
}

std::optional<ScenarioModuleBinding> ScenarioUiDocument::_moduleBindingForDocument(
    const Json& document) {
    Json binding = Registry::_mapOf(firstPresent(document, {"moduleBinding"}));
    if (binding.empty()) binding = Registry::_mapOf(firstPresent(document, {"module"}));
    if (binding.empty()) return std::nullopt;
    try {
        ScenarioModuleBinding typed = ScenarioModuleBinding::fromJson(binding);
        if (typed.moduleId.trimmed().isEmpty()) return std::nullopt;
        return typed;
    } catch (const framework::JsonTypeError&) {
        return std::nullopt;
    }
}

bool ScenarioUiDocument::isModuleBoundDocument(const Json& document) {
    const std::optional<ScenarioModuleBinding> binding = _moduleBindingForDocument(document);
    return binding && binding->isFixedScenarioModule();
}

ScenarioUiDocumentMode ScenarioUiDocument::mode() const { return _data->mode; }
const Json& ScenarioUiDocument::json() const { return *_data->json; }
const ScenarioUiLayoutValidationResult& ScenarioUiDocument::validation() const {
    return _data->validation;
}
bool ScenarioUiDocument::hasBlockingValidationErrors() const {
    return !_data->validation.errors.isEmpty();
}

std::optional<QString> ScenarioUiDocument::title() const {
    return Registry::_stringOf(firstPresent(json(), {"title"}));
}
std::optional<QString> ScenarioUiDocument::description() const {
    return Registry::_stringOf(firstPresent(json(), {"description"}));
}
std::optional<QString> ScenarioUiDocument::entry() const {
    return Registry::_stringOf(firstPresent(json(), {"entry"}));
}
std::optional<QString> ScenarioUiDocument::schemaVersion() const {
    return Registry::_stringOf(firstPresent(json(), {"schemaVersion"}));
}
std::optional<QString> ScenarioUiDocument::documentKind() const {
    if (auto kind = Registry::_stringOf(firstPresent(json(), {"kind"}))) return kind;
    return Registry::_stringOf(firstPresent(json(), {"type"}));
}
std::optional<QString> ScenarioUiDocument::layoutPreset() const {
    return Registry::_documentLayoutPreset(json());
}

Json ScenarioUiDocument::metadata() const {
    return Registry::_mapOf(firstPresent(json(), {"metadata"}));
}
Json ScenarioUiDocument::layout() const {
    return Registry::_mapOf(firstPresent(json(), {"layout"}));
}
Json ScenarioUiDocument::rules() const { return Registry::_mapOf(firstPresent(json(), {"rules"})); }
Json ScenarioUiDocument::variants() const {
    return Registry::_mapOf(firstPresent(json(), {"variants"}));
}
Json ScenarioUiDocument::theme() const { return Registry::_mapOf(firstPresent(json(), {"theme"})); }
Json ScenarioUiDocument::fallback() const {
    return Registry::_mapOf(firstPresent(json(), {"fallback"}));
}
Json ScenarioUiDocument::capabilities() const {
    return Registry::_mapOf(firstPresent(json(), {"capabilities"}));
}
Json ScenarioUiDocument::bindings() const {
    return Registry::_mapOf(firstPresent(json(), {"bindings"}));
}
Json ScenarioUiDocument::layoutOptions() const {
    Json options = Registry::_mapOf(firstPresent(json(), {"layoutOptions"}));
    if (!options.empty()) return options;
    const Json* root = firstPresent(json(), {"layout"});
    return Registry::_mapOf(root ? firstPresent(*root, {"layoutOptions"}) : nullptr);
}
Json ScenarioUiDocument::moduleBinding() const {
    Json binding = Registry::_mapOf(firstPresent(json(), {"moduleBinding"}));
    return binding.empty() ? Registry::_mapOf(firstPresent(json(), {"module"})) : binding;
}

QList<Json> ScenarioUiDocument::screens() const {
    return copiesOf(mapElementsOf(firstPresent(json(), {"screens"})));
}
QList<Json> ScenarioUiDocument::components() const {
    return copiesOf(mapElementsOf(firstPresent(json(), {"components"})));
}
QList<Json> ScenarioUiDocument::actions() const {
    return copiesOf(mapElementsOf(firstPresent(json(), {"actions"})));
}

const QHash<QString, const Json*>& ScenarioUiDocument::componentIndex() const {
    std::call_once(_data->indexOnce, [this] {
        forEachDocumentRoot(json(),
                            [this](const Json& root) { indexComponents(root, _data->index); });
    });
    return _data->index;
}

const Json* ScenarioUiDocument::resolveComponent(const QString& id) const {
    return componentIndex().value(id, nullptr);
}

QList<Json> ScenarioUiDocument::collectActions() const {
    return copiesOf(collectActionsOf(json()));
}

QList<Json> ScenarioUiDocument::collectFields() const { return copiesOf(collectFieldsOf(json())); }

std::optional<ScenarioModuleBinding> ScenarioUiDocument::typedModuleBinding() const {
    return _moduleBindingForDocument(json());
}

std::shared_ptr<const ScenarioUiDocument> ScenarioUiDocument::runtimeDocument() const {
    // Compiling adds only the template's few levels to a bounded document, so the result is
    // decoded without the outside bounds. A document that would compile to an equal copy shares
    // its JSON and validation instead.
    std::call_once(_data->runtimeOnce, [this] {
        if (Registry::_needsCompilation(json())) {
            _data->runtime = std::make_shared<const ScenarioUiDocument>(
                _decode(Registry::compileRuntimeDocument(json())));
            return;
        }
        auto same = std::make_shared<Data>();
        same->mode = _data->mode;
        same->json = _data->json;
        same->validation = _data->validation;
        _data->runtime =
            std::make_shared<const ScenarioUiDocument>(ScenarioUiDocument(std::move(same)));
    });
    return _data->runtime;
}

const Json& ScenarioUiDocument::runtimeJson() const { return runtimeDocument()->json(); }

ScenarioUiSpec ScenarioUiDocument::previewSpec() const {
    if (_data->mode == ScenarioUiDocumentMode::legacy) return ScenarioUiSpec::fromJson(json());
    Json layout = this->layout();
    const QList<const Json*> fields = collectFieldsOf(json());
    const Json theme = this->theme();
    const Json variants = this->variants();

    ScenarioUiSpec spec;
    spec.kind = previewKindFromLayout(layout, !fields.isEmpty());
    spec.renderer = Registry::_stringOf(firstPresent(layout, {"renderer"}));
    if (!spec.renderer) spec.renderer = Registry::_stringOf(firstPresent(layout, {"widget"}));

    Json styleSource = Json::object();
    if (!theme.empty()) styleSource["theme"] = theme;
    if (const Json* own = firstPresent(layout, {"theme"}); own && own->is_object())
        styleSource["theme"] = *own;
    if (!variants.empty()) styleSource["variants"] = variants;
    if (const Json* own = firstPresent(layout, {"variants"}); own && own->is_object())
        styleSource["variants"] = *own;
    Json styleMetadata = Json::object();
    if (auto version = schemaVersion()) styleMetadata["schemaVersion"] = *version;
    if (auto kind = documentKind()) styleMetadata["documentKind"] = *kind;
    if (auto first = entry()) styleMetadata["entry"] = *first;
    if (const Json map = capabilities(); !map.empty()) styleMetadata["capabilities"] = map;
    if (const Json map = fallback(); !map.empty()) styleMetadata["fallback"] = map;
    styleSource["metadata"] = std::move(styleMetadata);
    spec.style = ScenarioUiStyleSpec::fromJson(styleSource);

    spec.title = title();
    spec.description = description();
    spec.subtitle = Registry::_stringOf(firstPresent(layout, {"subtitle"}));
    spec.dataPath = Registry::_stringOf(firstPresent(layout, {"dataPath"}));
    if (!spec.dataPath) {
        const Json bindings = this->bindings();
        spec.dataPath = Registry::_stringOf(firstPresent(bindings, {"data"}));
    }
    spec.compact = looseBoolean(firstPresent(layout, {"compact"})).value_or(false);
    spec.showRawJson = looseBoolean(firstPresent(layout, {"showRawJson"})).value_or(false);
    for (const Json* field : fields) spec.fields.append(ScenarioUiFieldSpec::fromJson(*field));
    for (const Json* action : collectActionsOf(json()))
        spec.actions.append(ScenarioUiActionSpec::fromJson(*action));

    Json metadata = this->metadata();
    if (auto version = schemaVersion()) metadata["schemaVersion"] = *version;
    if (auto kind = documentKind()) metadata["documentKind"] = *kind;
    if (auto first = entry()) metadata["entry"] = *first;
    if (auto preset = layoutPreset()) metadata["layoutPreset"] = *preset;
    const std::pair<const char*, Json> maps[] = {{"layoutOptions", layoutOptions()},
                                                 {"bindings", bindings()},
                                                 {"capabilities", capabilities()},
                                                 {"fallback", fallback()},
                                                 {"theme", theme},
                                                 {"variants", variants}};
    for (const auto& [key, map] : maps) {
        if (!map.empty()) metadata[key] = map;
    }
    metadata["screenCount"] = mapElementsOf(firstPresent(json(), {"screens"})).size();
    metadata["componentCount"] = mapElementsOf(firstPresent(json(), {"components"})).size();
    spec.metadata = std::move(metadata);
    spec.layout = std::move(layout);
    return spec;
}

}  // namespace velmora

#include "velmora/core/scenario/models/scenario_ui.h"

#include "framework/core/json/json_text_form.h"
#include "velmora/core/utils/scenario_value_coercion.h"

namespace velmora {

using framework::Json;

namespace {

std::optional<QString> uiText(const Json& map, std::initializer_list<std::string_view> keys) {
    return asString(firstPresent(map, keys));
}

// The first non-null value of keys by its text form, lower-cased and untrimmed.
QString uiWord(const Json& map, std::initializer_list<std::string_view> keys) {
    return asTextForm(firstPresent(map, keys)).value_or(QString()).toLower();
}

Json uiCopiedMap(const Json& map, std::string_view key) {
    const Json* value = firstPresent(map, {key});
    return value && value->is_object() ? *value : Json::object();
}

// A list unchanged, null none, any other single value a list of one.
Json uiAsList(const Json& map, std::string_view key) {
    const Json* value = firstPresent(map, {key});
    if (!value) return Json::array();
    if (value->is_array()) return *value;
    return Json::array({*value});
}

}  // namespace

ScenarioUiKind scenarioUiKindFromName(const QString& word) {
    static const QList<std::pair<QString, ScenarioUiKind>> kinds{
        {QStringLiteral("card"), ScenarioUiKind::card},
        {QStringLiteral("table"), ScenarioUiKind::table},
        {QStringLiteral("form"), ScenarioUiKind::form},
        {QStringLiteral("markdown"), ScenarioUiKind::markdown},
        {QStringLiteral("json"), ScenarioUiKind::json},
        {QStringLiteral("custom"), ScenarioUiKind::custom}};
    for (const auto& [name, kind] : kinds) {
        if (word == name) return kind;
    }
    return ScenarioUiKind::panel;
}

namespace {

ScenarioUiFieldType parseFieldType(const QString& word) {
    using T = ScenarioUiFieldType;
    static const QList<std::pair<QString, T>> types{
        {QStringLiteral("text"), T::text},     {QStringLiteral("markdown"), T::markdown},
        {QStringLiteral("code"), T::code},     {QStringLiteral("json"), T::json},
        {QStringLiteral("number"), T::number}, {QStringLiteral("boolean"), T::boolean},
        {QStringLiteral("bool"), T::boolean},  {QStringLiteral("datetime"), T::datetime},
        {QStringLiteral("date"), T::date},     {QStringLiteral("list"), T::list}};
    for (const auto& [name, type] : types) {
        if (word == name) return type;
    }
    return T::autoType;
}

ScenarioUiActionStyle parseActionStyle(const QString& word) {
    if (word == QLatin1String("primary")) return ScenarioUiActionStyle::primary;
    if (word == QLatin1String("destructive") || word == QLatin1String("danger"))
        return ScenarioUiActionStyle::destructive;
    if (word == QLatin1String("ghost")) return ScenarioUiActionStyle::ghost;
    return ScenarioUiActionStyle::secondary;
}

void uiPutText(Json& out, const char* key, const std::optional<QString>& value) {
    if (value) out[key] = *value;
}

void uiPutList(Json& out, const char* key, const QList<QString>& list) {
    if (!list.isEmpty()) out[key] = textListJson(list);
}

void uiPutMap(Json& out, const char* key, const Json& map) {
    if (!map.empty()) out[key] = map;
}

}  // namespace

QString scenarioUiKindName(ScenarioUiKind kind) {
    switch (kind) {
        case ScenarioUiKind::panel:
            return QStringLiteral("panel");
        case ScenarioUiKind::card:
            return QStringLiteral("card");
        case ScenarioUiKind::table:
            return QStringLiteral("table");
        case ScenarioUiKind::form:
            return QStringLiteral("form");
        case ScenarioUiKind::markdown:
            return QStringLiteral("markdown");
        case ScenarioUiKind::json:
            return QStringLiteral("json");
        case ScenarioUiKind::custom:
            return QStringLiteral("custom");
    }
    return QStringLiteral("panel");
}

QString scenarioUiFieldTypeName(ScenarioUiFieldType type) {
    using T = ScenarioUiFieldType;
    switch (type) {
        case T::autoType:
            return QStringLiteral("auto");
        case T::text:
            return QStringLiteral("text");
        case T::markdown:
            return QStringLiteral("markdown");
        case T::code:
            return QStringLiteral("code");
        case T::json:
            return QStringLiteral("json");
        case T::number:
            return QStringLiteral("number");
        case T::boolean:
            return QStringLiteral("boolean");
        case T::datetime:
            return QStringLiteral("datetime");
        case T::date:
            return QStringLiteral("date");
        case T::list:
            return QStringLiteral("list");
    }
    return QStringLiteral("auto");
}

QString scenarioUiActionStyleName(ScenarioUiActionStyle style) {
    switch (style) {
        case ScenarioUiActionStyle::primary:
            return QStringLiteral("primary");
        case ScenarioUiActionStyle::secondary:
            return QStringLiteral("secondary");
        case ScenarioUiActionStyle::destructive:
            return QStringLiteral("destructive");
        case ScenarioUiActionStyle::ghost:
            return QStringLiteral("ghost");
    }
    return QStringLiteral("secondary");
}

QString scenarioUiDocumentModeName(ScenarioUiDocumentMode mode) {
    return mode == ScenarioUiDocumentMode::app ? QStringLiteral("app") : QStringLiteral("legacy");
}

// --- style ---

ScenarioUiStyleSpec ScenarioUiStyleSpec::fromJson(const Json& j) {
    ScenarioUiStyleSpec style;
    if (!j.is_object()) return style;
    const Json* theme = firstPresent(j, {"theme"});
    const Json& source = theme && theme->is_object() ? *theme : j;

    const Json* variants = firstPresent(j, {"variants"});
    if (!variants || !variants->is_object()) variants = firstPresent(source, {"variants"});
    if (variants && variants->is_object()) {
        for (auto it = variants->begin(); it != variants->end(); ++it) {
            style.variants.insert(framework::json::utf8Text(it.key()),
                                  framework::json::textForm(it.value()));
        }
    }
    const Json* metadata = firstPresent(j, {"metadata"});
    if (!metadata || !metadata->is_object()) metadata = firstPresent(source, {"metadata"});
    if (metadata && metadata->is_object()) style.metadata = *metadata;

    style.preset = uiText(source, {"preset", "name"});
    style.density = uiText(source, {"density"});
    style.accent = uiText(source, {"accent"});
    return style;
}

Json ScenarioUiStyleSpec::toJson() const {
    Json out = Json::object();
    Json theme = Json::object();
    uiPutText(theme, "preset", preset);
    uiPutText(theme, "density", density);
    uiPutText(theme, "accent", accent);
    uiPutMap(theme, "metadata", metadata);
    uiPutMap(out, "theme", theme);
    if (!variants.isEmpty()) {
        Json map = Json::object();
        for (auto it = variants.begin(); it != variants.end(); ++it)
            map[it.key().toStdString()] = it.value();
        out["variants"] = map;
    }
    return out;
}

bool ScenarioUiStyleSpec::isEmpty() const {
    return !preset && !density && !accent && variants.isEmpty() && metadata.empty();
}

// --- field ---

ScenarioUiFieldSpec ScenarioUiFieldSpec::fromJson(const Json& j) {
    ScenarioUiFieldSpec field;
    if (!j.is_object()) return field;
    field.key = asTextForm(firstPresent(j, {"key", "name"})).value_or(field.key);
    field.label = uiText(j, {"label"});
    field.type = parseFieldType(uiWord(j, {"type"}));
    field.required = strictBoolean(j, "required", false);
    field.requires_ = asTextList(firstPresent(j, {"requires"}));
    field.showIf = uiText(j, {"showIf"});
    field.enabledIf = uiText(j, {"enabledIf"});
    field.placeholder = uiText(j, {"placeholder"});
    field.valuePath = uiText(j, {"valuePath", "path", "bind"});
    field.format = uiText(j, {"format"});
    field.maxLines = asInteger(firstPresent(j, {"maxLines"}));
    field.options = asTextList(firstPresent(j, {"options"}));
    field.metadata = uiCopiedMap(j, "metadata");
    return field;
}

Json ScenarioUiFieldSpec::toJson() const {
    Json out{{"key", key}};
    uiPutText(out, "label", label);
    out["type"] = scenarioUiFieldTypeName(type);
    if (required) out["required"] = true;
    uiPutList(out, "requires", requires_);
    uiPutText(out, "showIf", showIf);
    uiPutText(out, "enabledIf", enabledIf);
    uiPutText(out, "placeholder", placeholder);
    uiPutText(out, "valuePath", valuePath);
    uiPutText(out, "format", format);
    if (maxLines) out["maxLines"] = *maxLines;
    uiPutList(out, "options", options);
    uiPutMap(out, "metadata", metadata);
    return out;
}

// --- action ---

ScenarioUiActionSpec ScenarioUiActionSpec::fromJson(const Json& j) {
    ScenarioUiActionSpec action;
    if (!j.is_object()) return action;
    action.id = asTextForm(firstPresent(j, {"id", "name"})).value_or(action.id);
    action.label = asTextForm(firstPresent(j, {"label", "title", "name"})).value_or(action.label);
    action.type = uiText(j, {"type", "kind", "actionType"});
    action.event = uiText(j, {"event", "eventName"});
    action.target = uiText(j, {"to", "target", "screen"});
    action.icon = uiText(j, {"icon"});
    action.style = parseActionStyle(uiWord(j, {"style"}));
    action.requires_ = asTextList(firstPresent(j, {"requires"}));
    action.showIf = uiText(j, {"showIf"});
    action.enabledIf = uiText(j, {"enabledIf"});
    action.payload = uiCopiedMap(j, "payload");
    action.primary = strictBoolean(j, "primary", false);
    action.confirmBeforeRun = tolerantBoolean(firstPresent(j, {"confirm"})) ||
                              tolerantBoolean(firstPresent(j, {"confirmBeforeRun"}));
    action.confirmText = uiText(j, {"confirmText"});
    action.metadata = uiCopiedMap(j, "metadata");
    return action;
}

Json ScenarioUiActionSpec::toJson() const {
    Json out{{"id", id}, {"label", label}};
    uiPutText(out, "type", type);
    uiPutText(out, "event", event);
    uiPutText(out, "target", target);
    uiPutText(out, "icon", icon);
    out["style"] = scenarioUiActionStyleName(style);
    uiPutList(out, "requires", requires_);
    uiPutText(out, "showIf", showIf);
    uiPutText(out, "enabledIf", enabledIf);
    uiPutMap(out, "payload", payload);
    if (primary) out["primary"] = true;
    if (confirmBeforeRun) out["confirmBeforeRun"] = true;
    uiPutText(out, "confirmText", confirmText);
    uiPutMap(out, "metadata", metadata);
    return out;
}

// --- flat spec ---

ScenarioUiSpec ScenarioUiSpec::fromJson(const Json& j) {
    ScenarioUiSpec spec;
    if (!j.is_object()) return spec;
    spec.kind = scenarioUiKindFromName(uiWord(j, {"kind", "type"}));
    spec.renderer = uiText(j, {"renderer", "widget"});
    spec.title = uiText(j, {"title"});
    spec.subtitle = uiText(j, {"subtitle"});
    spec.description = uiText(j, {"description"});
    spec.dataPath = uiText(j, {"dataPath", "sourcePath"});
    spec.style = ScenarioUiStyleSpec::fromJson(j);
    spec.compact = strictBoolean(j, "compact", false);
    spec.showRawJson = strictBoolean(j, "showRawJson", false);
    for (const Json& field : uiAsList(j, "fields"))
        spec.fields.append(ScenarioUiFieldSpec::fromJson(field));
    for (const Json& action : uiAsList(j, "actions"))
        spec.actions.append(ScenarioUiActionSpec::fromJson(action));
    spec.layout = uiCopiedMap(j, "layout");
    spec.metadata = uiCopiedMap(j, "metadata");
    return spec;
}

Json ScenarioUiSpec::toJson() const {
    Json out{{"kind", scenarioUiKindName(kind)}};
    uiPutText(out, "renderer", renderer);
    uiPutText(out, "title", title);
    uiPutText(out, "subtitle", subtitle);
    uiPutText(out, "description", description);
    uiPutText(out, "dataPath", dataPath);
    const Json styleJson = style.toJson();
    for (auto it = styleJson.begin(); it != styleJson.end(); ++it) out[it.key()] = it.value();
    if (compact) out["compact"] = true;
    if (showRawJson) out["showRawJson"] = true;
    if (!fields.isEmpty()) out["fields"] = fields;
    if (!actions.isEmpty()) out["actions"] = actions;
    uiPutMap(out, "layout", layout);
    uiPutMap(out, "metadata", metadata);
    return out;
}

bool ScenarioUiSpec::hasCustomRenderer() const {
    return renderer && !renderer->trimmed().isEmpty();
}

QString ScenarioUiSpec::rendererKey() const {
    return hasCustomRenderer() ? renderer->trimmed() : scenarioUiKindName(kind);
}

}  // namespace velmora

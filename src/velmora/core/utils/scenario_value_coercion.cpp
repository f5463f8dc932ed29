#include "velmora/core/utils/scenario_value_coercion.h"

#include <string>

#include "framework/core/json/json_text_form.h"
#include "framework/core/json/value_text.h"
#include "velmora/core/utils/loose_int.h"

namespace velmora {

using framework::Json;

const Json* firstPresent(const Json& map, std::initializer_list<std::string_view> keys) {
    if (!map.is_object()) return nullptr;
    for (std::string_view key : keys) {
        const auto it = map.find(key);
        if (it != map.end() && !it->is_null()) return &*it;
    }
    return nullptr;
}

std::optional<QString> asString(const Json* value) {
    if (!value || value->is_null()) return std::nullopt;
    if (value->is_string()) return framework::json::utf8Text(value->get_ref<const std::string&>());
    return framework::json::textForm(*value);
}

std::optional<QString> asTextForm(const Json* value) {
    if (!value || value->is_null()) return std::nullopt;
    return framework::json::textForm(*value);
}

std::optional<qint64> asInteger(const Json* value) {
    if (!value) return std::nullopt;
    return parseLooseInt(*value);
}

std::optional<double> asNumber(const Json* value) {
    if (!value || value->is_null()) return std::nullopt;
    if (value->is_number()) return value->get<double>();
    bool ok = false;
    const double parsed = framework::json::textForm(*value).trimmed().toDouble(&ok);
    return ok ? std::optional(parsed) : std::nullopt;
}

QList<QString> asTextList(const Json* value) {
    QList<QString> list;
    if (!value || value->is_null()) return list;
    if (value->is_array()) {
        for (const Json& item : *value) {
            if (!item.is_null()) list.append(framework::json::textForm(item));
        }
    } else if (value->is_string()) {
        const QString one = framework::json::utf8Text(value->get<std::string>()).trimmed();
        if (!one.isEmpty()) list.append(one);
    }
    return list;
}

bool strictBoolean(const Json& map, std::string_view key, bool fallback) {
    const Json* value = firstPresent(map, {key});
    if (!value) return fallback;
    if (!value->is_boolean()) {
        throw framework::JsonTypeError(
            std::string(key), std::string("expected boolean, found ") + value->type_name());
    }
    return value->get<bool>();
}

bool tolerantBoolean(const Json* value) {
    return value && value->is_boolean() && value->get<bool>();
}

Json textListJson(const QList<QString>& list) {
    Json array = Json::array();
    for (const QString& item : list) array.push_back(item);
    return array;
}

}  // namespace velmora

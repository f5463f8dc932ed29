#include "models/harness/harness_registry_values.h"

#include <cmath>

#include "framework/core/json/value_text.h"

namespace models::registry_read {

Json asMap(const Json& value) { return value.is_object() ? value : Json::object(); }

std::optional<Json> asMapOrNull(const Json& value) {
    if (!value.is_object() || value.empty()) return std::nullopt;
    return value;
}

QList<Json> asList(const Json& value) {
    QList<Json> out;
    if (!value.is_array()) return out;
    for (const Json& e : value) out.append(asMap(e));
    return out;
}

QList<Json> extractList(const Json& map, std::initializer_list<const char*> keys) {
    if (!map.is_object()) return {};
    for (const char* key : keys) {
        auto it = map.find(key);
        if (it == map.end()) continue;
        QList<Json> list = asList(*it);
        if (!list.isEmpty()) return list;
    }
    return {};
}

std::optional<double> asDoubleOrNull(const Json& value) {
    if (value.is_null()) return std::nullopt;
    if (value.is_number()) return value.get<double>();
    bool ok = false;
    const double d = framework::json::valueText(value).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d)) return std::nullopt;
    return d;
}

std::optional<Json> parseMap(const Json& value) {
    if (value.is_null()) return std::nullopt;
    if (value.is_object()) return value;
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) return std::nullopt;
    auto decoded =
        framework::json::tryParse(QByteArray::fromStdString(value.get_ref<const std::string&>()));
    if (!decoded || !decoded->is_object()) return std::nullopt;
    return decoded;
}

}  // namespace models::registry_read

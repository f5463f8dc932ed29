#include "framework/core/json/json_fields.h"

#include "framework/core/json/json_value_rules.h"

namespace framework::json::fields_detail {

const Json* find(const Json& j, std::string_view key, bool required, const char* kind) {
    auto it = j.find(key);
    if (it != j.end() && !it->is_null()) return &*it;
    if (required) throw mistypedValue(key, kind, it == j.end() ? "absent" : "null");
    return nullptr;
}

const Json& valueOrNull(const Json& j, std::string_view key) {
    static const Json absent;
    auto it = j.find(key);
    return it == j.end() ? absent : *it;
}

void put(Json& j, std::string_view key, Json&& value, bool writesNull) {
    if (value.is_null() && !writesNull) return;
    j[std::string(key)] = std::move(value);
}

void putUnlessEmpty(Json& j, std::string_view key, Json&& value, bool writesNull,
                    bool writesEmpty) {
    if (!writesEmpty && (value.is_object() || value.is_array()) && value.empty()) return;
    put(j, key, std::move(value), writesNull);
}

void putEntry(Json& object, const QString& key, Json&& value) {
    object[key.toStdString()] = std::move(value);
}

void append(Json& array, Json&& value) { array.push_back(std::move(value)); }

const Json::array_t& arrayOf(const Json& v, std::string_view key) {
    if (!v.is_array()) {
        throw JsonTypeError(std::string(key),
                            std::string("expected array, found ") + v.type_name());
    }
    return v.get_ref<const Json::array_t&>();
}

void expectObjectValue(const Json& v, std::string_view key) {
    if (!v.is_object()) {
        throw JsonTypeError(std::string(key),
                            std::string("expected object, found ") + v.type_name());
    }
}

Json emptyObject() { return Json::object(); }
Json emptyArray() { return Json::array(); }

void readValue(const Json& v, std::string_view key, qint64& out) { out = toInt(v, key); }
void readValue(const Json& v, std::string_view key, double& out) { out = toDouble(v, key); }
void readValue(const Json& v, std::string_view key, bool& out) { out = toBool(v, key); }
void readValue(const Json& v, std::string_view key, QString& out) { out = toString(v, key); }
void readValue(const Json& v, std::string_view, Json& out) { out = v; }
void readValue(const Json& v, std::string_view key, QList<QString>& out) {
    readValue<QString>(v, key, out);
}
void readValue(const Json& v, std::string_view key, QList<qint64>& out) {
    readValue<qint64>(v, key, out);
}

Json writeValue(qint64 value) { return Json(value); }
Json writeValue(double value) { return Json(value); }
Json writeValue(bool value) { return Json(value); }
Json writeValue(const QString& value) { return Json(value.toStdString()); }
Json writeValue(const Json& value) { return value; }
Json writeValue(const QList<QString>& value) { return writeValue<QString>(value); }
Json writeValue(const QList<qint64>& value) { return writeValue<qint64>(value); }

}  // namespace framework::json::fields_detail

#include "framework/core/json/json_fields_dom.h"

#include "framework/core/json/json_dom_document.h"
#include "framework/core/json/json_value_rules.h"
#include "framework/core/json/value_text.h"

namespace framework::json::fields_detail {

using simdjson::dom::element_type;

const char* domTypeName(const DomValue& v) {
    switch (v.type()) {
        case element_type::ARRAY:
            return "array";
        case element_type::OBJECT:
            return "object";
        case element_type::INT64:
        case element_type::UINT64:
        case element_type::DOUBLE:
            return "number";
        case element_type::STRING:
            return "string";
        case element_type::BOOL:
            return "boolean";
        case element_type::NULL_VALUE:
            return "null";
    }
    return "value";
}

bool domMember(const DomValue& j, std::string_view key, DomValue& out) {
    bool present = false;
    // The last of duplicate keys, the one Json keeps.
    for (const simdjson::dom::key_value_pair entry : simdjson::dom::object(j)) {
        if (entry.key == key) {
            out = entry.value;
            present = true;
        }
    }
    return present;
}

bool findDom(const DomValue& j, std::string_view key, bool required, const char* kind,
             DomValue& out) {
    const bool present = domMember(j, key, out);
    if (present && !out.is_null()) return true;
    if (required) throw mistypedValue(key, kind, present ? "null" : "absent");
    return false;
}

void expectDomObject(const DomValue& v, std::string_view key) {
    if (!v.is_object()) throw mistypedValue(key, "object", domTypeName(v));
}

simdjson::dom::array domArrayOf(const DomValue& v, std::string_view key) {
    if (!v.is_array()) throw mistypedValue(key, "array", domTypeName(v));
    return simdjson::dom::array(v);
}

simdjson::dom::object domObjectOf(const DomValue& v, std::string_view key) {
    expectDomObject(v, key);
    return simdjson::dom::object(v);
}

void readDom(const DomValue& v, std::string_view key, qint64& out) {
    switch (v.type()) {
        case element_type::INT64:
            out = std::int64_t(v);
            return;
        case element_type::UINT64:
            out = integerOfUnsigned(std::uint64_t(v), key);
            return;
        case element_type::DOUBLE:
            out = integerPartOf(double(v), key);
            return;
        default:
            throw mistypedValue(key, "number", domTypeName(v));
    }
}

void readDom(const DomValue& v, std::string_view key, double& out) {
    if (!v.is_number()) throw mistypedValue(key, "number", domTypeName(v));
    // Converts an integer of either sign as Json's get<double> does.
    switch (v.type()) {
        case element_type::INT64:
            out = double(std::int64_t(v));
            return;
        case element_type::UINT64:
            out = double(std::uint64_t(v));
            return;
        default:
            out = double(v);
    }
}

void readDom(const DomValue& v, std::string_view key, bool& out) {
    if (!v.is_bool()) throw mistypedValue(key, "boolean", domTypeName(v));
    out = bool(v);
}

void readDom(const DomValue& v, std::string_view key, QString& out) {
    if (!v.is_string()) throw mistypedValue(key, "string", domTypeName(v));
    // A record may be kept by the million (a dataset's rows).
    out = compactUtf8Text(std::string_view(v));
}

void readDom(const DomValue& v, std::string_view, Json& out) { out = jsonOfDom(v); }

Json domValueOrNull(const DomValue& j, std::string_view key) {
    DomValue value;
    return findDom(j, key, false, "value", value) ? jsonOfDom(value) : Json();
}

void readDom(const DomValue& v, std::string_view key, QList<QString>& out) {
    readDom<QString>(v, key, out);
}

void readDom(const DomValue& v, std::string_view key, QList<qint64>& out) {
    readDom<qint64>(v, key, out);
}

}  // namespace framework::json::fields_detail

namespace framework::json {

bool hasDomValue(const DomValue& j, std::string_view key) {
    DomValue value;
    return fields_detail::findDom(j, key, false, "value", value);
}

}  // namespace framework::json

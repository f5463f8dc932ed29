#include "framework/core/json/json.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/json/json_value_rules.h"
#include "framework/core/json/value_text.h"

namespace framework {

namespace {

JsonTypeError mistyped(std::string_view key, const char* expected, const Json* found) {
    return json::mistypedValue(key, expected, found ? found->type_name() : "absent");
}

const Json* findKey(const Json& j, std::string_view key) {
    if (!j.is_object()) return nullptr;
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

const Json* findPresent(const Json& j, std::string_view key) {
    const Json* v = findKey(j, key);
    return (v && !v->is_null()) ? v : nullptr;
}

// A signed integer, or an unsigned one that fits: the parser keeps values above INT64_MAX
// unsigned.
qint64 wholeInt(const Json& v, std::string_view key) {
    if (v.is_number_unsigned()) return json::integerOfUnsigned(v.get<std::uint64_t>(), key);
    return v.get<qint64>();
}

qint64 integerPart(const Json& v, std::string_view key) {
    if (v.is_number_integer()) return wholeInt(v, key);
    return json::integerPartOf(v.get<double>(), key);
}

}  // namespace

JsonDecodeError::JsonDecodeError(std::string key, const std::string& message)
    : std::runtime_error("JSON key \"" + key + "\": " + message), _key(std::move(key)) {}

namespace json {

const Json& requireObject(const Json& j, std::string_view key) {
    const Json* v = findKey(j, key);
    if (!v || !v->is_object()) throw mistyped(key, "object", v);
    return *v;
}

const Json& requireArray(const Json& j, std::string_view key) {
    const Json* v = findKey(j, key);
    if (!v || !v->is_array()) throw mistyped(key, "array", v);
    return *v;
}

QString requireString(const Json& j, std::string_view key) {
    const Json* v = findKey(j, key);
    if (!v || !v->is_string()) throw mistyped(key, "string", v);
    return utf8Text(v->get_ref<const std::string&>());
}

qint64 requireInt(const Json& j, std::string_view key) {
    const Json* v = findKey(j, key);
    if (!v || !v->is_number()) throw mistyped(key, "number", v);
    return integerPart(*v, key);
}

double requireDouble(const Json& j, std::string_view key) {
    const Json* v = findKey(j, key);
    if (!v || !v->is_number()) throw mistyped(key, "number", v);
    return v->get<double>();
}

bool requireBool(const Json& j, std::string_view key) {
    const Json* v = findKey(j, key);
    if (!v || !v->is_boolean()) throw mistyped(key, "boolean", v);
    return v->get<bool>();
}

const Json* optObject(const Json& j, std::string_view key) {
    const Json* v = findPresent(j, key);
    if (v && !v->is_object()) throw mistyped(key, "object", v);
    return v;
}

const Json* optArray(const Json& j, std::string_view key) {
    const Json* v = findPresent(j, key);
    if (v && !v->is_array()) throw mistyped(key, "array", v);
    return v;
}

std::optional<QString> optString(const Json& j, std::string_view key) {
    const Json* v = findPresent(j, key);
    if (!v) return std::nullopt;
    if (!v->is_string()) throw mistyped(key, "string", v);
    return utf8Text(v->get_ref<const std::string&>());
}

std::optional<qint64> optInt(const Json& j, std::string_view key) {
    const Json* v = findPresent(j, key);
    if (!v) return std::nullopt;
    if (!v->is_number()) throw mistyped(key, "number", v);
    return integerPart(*v, key);
}

std::optional<double> optDouble(const Json& j, std::string_view key) {
    const Json* v = findPresent(j, key);
    if (!v) return std::nullopt;
    if (!v->is_number()) throw mistyped(key, "number", v);
    return v->get<double>();
}

std::optional<bool> optBool(const Json& j, std::string_view key) {
    const Json* v = findPresent(j, key);
    if (!v) return std::nullopt;
    if (!v->is_boolean()) throw mistyped(key, "boolean", v);
    return v->get<bool>();
}

void expectObject(const Json& j, std::string_view what) {
    if (!j.is_object()) throw mistyped(what, "object", &j);
}

qint64 toInt(const Json& value, std::string_view what) {
    if (!value.is_number()) throw mistyped(what, "number", &value);
    return integerPart(value, what);
}

double toDouble(const Json& value, std::string_view what) {
    if (!value.is_number()) throw mistyped(what, "number", &value);
    return value.get<double>();
}

QString toString(const Json& value, std::string_view what) {
    if (!value.is_string()) throw mistyped(what, "string", &value);
    return utf8Text(value.get_ref<const std::string&>());
}

bool toBool(const Json& value, std::string_view what) {
    if (!value.is_boolean()) throw mistyped(what, "boolean", &value);
    return value.get<bool>();
}

qint64 requireWholeInt(const Json& j, std::string_view key) {
    const Json* v = findKey(j, key);
    if (!v || !v->is_number_integer()) throw mistyped(key, "integer", v);
    return wholeInt(*v, key);
}

std::optional<qint64> optWholeInt(const Json& j, std::string_view key) {
    const Json* v = findPresent(j, key);
    if (!v) return std::nullopt;
    if (!v->is_number_integer()) throw mistyped(key, "integer", v);
    return wholeInt(*v, key);
}

void checkNesting(int depth, std::string_view key) {
    if (depth > kMaxNesting) {
        throw JsonFormatError(std::string(key),
                              "nested deeper than " + std::to_string(kMaxNesting) + " levels");
    }
}

int nestingOf(const Json& value) {
    // Containers still to visit, each with its own level; scalars are never pushed.
    std::vector<std::pair<const Json*, int>> pending;
    if (value.is_structured()) pending.emplace_back(&value, 1);
    int deepest = 0;
    while (!pending.empty()) {
        const auto [container, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        for (const Json& child : *container) {
            if (child.is_structured()) pending.emplace_back(&child, depth + 1);
        }
    }
    return deepest;
}

void checkNestingOf(const Json& value, std::string_view key) {
    checkNesting(nestingOf(value), key);
}

QString dump(const Json& j) { return QString::fromStdString(j.dump()); }

QByteArray dumpUtf8(const Json& j) { return QByteArray::fromStdString(j.dump()); }

}  // namespace json
}  // namespace framework

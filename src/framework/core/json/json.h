#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QMap>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <utility>

#include "framework/core/json/json_object_map.h"

namespace framework {

// Keeps key order and tells 1 from 1.0, which request bodies and digests rely on.
using Json = nlohmann::basic_json<JsonObjectMap>;

namespace json {
// A JSON text's UTF-8 bytes as a QString, every character kept: Qt's own conversion
// (QString::fromStdString, fromUtf8) drops a leading U+FEFF, so a text that starts with one
// would not read back as it was written. Invalid bytes become U+FFFD.
QString utf8Text(std::string_view text);
}  // namespace json
}  // namespace framework

// QString travels as a JSON string in both directions, so records can keep Qt types.
namespace nlohmann {
template <>
struct adl_serializer<QString> {
    static void to_json(framework::Json& j, const QString& s) { j = s.toStdString(); }
    static void from_json(const framework::Json& j, QString& s) {
        s = framework::json::utf8Text(j.get<std::string>());
    }
};

// Records encode through their own toJson wherever a Json is built from one (a nested record, a
// QList of records, json::orNull of an optional record).
template <class T>
struct adl_serializer<T, std::enable_if_t<std::is_same_v<
                             decltype(std::declval<const T&>().toJson()), framework::Json>>> {
    static void to_json(framework::Json& j, const T& record) { j = record.toJson(); }
};
}  // namespace nlohmann

namespace framework {

// Any refusal of a JSON decoder; names the key. Callers that take outside JSON catch this one
// type at their edge.
class JsonDecodeError : public std::runtime_error {
public:
    JsonDecodeError(std::string key, const std::string& message);
    const std::string& key() const { return _key; }

private:
    std::string _key;
};

// A required key was absent, null or of another JSON type; names the key.
class JsonTypeError : public JsonDecodeError {
public:
    using JsonDecodeError::JsonDecodeError;
};

// A value of the right JSON type whose form is refused: a map key that is no integer text, or
// nesting deeper than json::kMaxNesting; names the key.
class JsonFormatError : public JsonDecodeError {
public:
    using JsonDecodeError::JsonDecodeError;
};

// Strict readers: required keys throw JsonTypeError when absent, null or mistyped; optional keys
// give nullopt when absent or null and still throw when present with another type. Integer
// readers take the integer part of any JSON number (3.7 reads as 3) and throw for a number
// outside the qint64 range (1e300, 18446744073709551615).
namespace json {

const Json& requireObject(const Json& j, std::string_view key);
const Json& requireArray(const Json& j, std::string_view key);
QString requireString(const Json& j, std::string_view key);
qint64 requireInt(const Json& j, std::string_view key);
double requireDouble(const Json& j, std::string_view key);
bool requireBool(const Json& j, std::string_view key);

const Json* optObject(const Json& j, std::string_view key);
const Json* optArray(const Json& j, std::string_view key);
std::optional<QString> optString(const Json& j, std::string_view key);
std::optional<qint64> optInt(const Json& j, std::string_view key);
std::optional<double> optDouble(const Json& j, std::string_view key);
std::optional<bool> optBool(const Json& j, std::string_view key);

inline QString stringOr(const Json& j, std::string_view key, const QString& fallback) {
    return optString(j, key).value_or(fallback);
}
inline qint64 intOr(const Json& j, std::string_view key, qint64 fallback) {
    return optInt(j, key).value_or(fallback);
}
inline double doubleOr(const Json& j, std::string_view key, double fallback) {
    return optDouble(j, key).value_or(fallback);
}
inline bool boolOr(const Json& j, std::string_view key, bool fallback) {
    return optBool(j, key).value_or(fallback);
}

// The value itself must be an object (the argument of every fromJson).
void expectObject(const Json& j, std::string_view what);

// Readers of a value (not of a key: list elements, map values); throw JsonTypeError naming
// `what`. toInt takes the integer part of any number.
qint64 toInt(const Json& value, std::string_view what);
double toDouble(const Json& value, std::string_view what);
QString toString(const Json& value, std::string_view what);
bool toBool(const Json& value, std::string_view what);

// Integer readers that refuse a real number (3.0 included), for counters that must be integers.
qint64 requireWholeInt(const Json& j, std::string_view key);
std::optional<qint64> optWholeInt(const Json& j, std::string_view key);

// Decodes a list of records from an array key; each element goes through decode.
template <class T, class Decode>
QList<T> requireList(const Json& j, std::string_view key, Decode decode) {
    QList<T> out;
    for (const Json& e : requireArray(j, key)) out.append(decode(e));
    return out;
}
// A value (a list element, a map value) that must itself be a list of records.
template <class T, class Decode>
QList<T> toList(const Json& value, std::string_view what, Decode decode) {
    if (!value.is_array()) {
        throw JsonTypeError(std::string(what),
                            std::string("expected array, found ") + value.type_name());
    }
    QList<T> out;
    for (const Json& e : value) out.append(decode(e));
    return out;
}
template <class T, class Decode>
std::optional<QList<T>> optList(const Json& j, std::string_view key, Decode decode) {
    const Json* arr = optArray(j, key);
    if (!arr) return std::nullopt;
    QList<T> out;
    for (const Json& e : *arr) out.append(decode(e));
    return out;
}

// Decodes an object key whose every value goes through decode (flags, ids or lists by name).
template <class V, class Decode>
std::optional<QMap<QString, V>> optMap(const Json& j, std::string_view key, Decode decode) {
    const Json* obj = optObject(j, key);
    if (!obj) return std::nullopt;
    QMap<QString, V> out;
    for (auto it = obj->begin(); it != obj->end(); ++it) {
        out.insert(utf8Text(it.key()), decode(it.value()));
    }
    return out;
}

// The deepest nesting a recursive decoder descends to, and the deepest outside value it copies
// (copying, comparing and writing a JSON value recurse once per level).
constexpr int kMaxNesting = 64;
// Throws JsonFormatError naming `key` when `depth` is above kMaxNesting.
void checkNesting(int depth, std::string_view key);
// How many arrays and objects `value` nests, its own included (0 for a scalar); walks the value
// without recursing, so any depth is measured safely.
int nestingOf(const Json& value);
// Throws JsonFormatError naming `key` when `value` nests more than kMaxNesting arrays or objects.
void checkNestingOf(const Json& value, std::string_view key);

// Optional values are written as null when absent, so encoders write every key.
template <class T>
Json orNull(const std::optional<T>& v) {
    return v ? Json(*v) : Json(nullptr);
}

// The one JSON text reader; malformed text or nesting past kMaxNesting throws JsonTypeError.
Json parse(const QByteArray& utf8);
Json parse(const QString& text);
std::optional<Json> tryParse(QByteArrayView utf8);
// Why `utf8` is no JSON text ("nested deeper than 64 levels", or where and what); empty if one.
QString parseError(QByteArrayView utf8);
QString dump(const Json& j);
QByteArray dumpUtf8(const Json& j);

}  // namespace json
}  // namespace framework

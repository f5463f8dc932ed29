#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "framework/core/json/json.h"
#include "framework/core/json/json_dom_value.h"

// A record declares its keys once, in a field table, and both directions walk it:
//
//   constexpr auto kFields = json::fields<UserTask>(
//       "UserTask", json::field("id", &UserTask::id), json::required("text", &UserTask::text));
//   UserTask UserTask::fromJson(const Json& j) { return kFields.decode(j); }
//   Json UserTask::toJson() const { return kFields.encode(*this); }
//
// decode starts from a default-constructed record, so the record's member initialisers and
// constructor are the defaults: a `field` that is absent or null keeps its default, a `required`
// one throws JsonTypeError naming the key. A key present with another type always throws. Integer
// members take the integer part of any number, as the strict readers do. Records nest through
// their own fromJson/toJson (a list element that is not an object names the record, a member the
// key); lists and string-keyed maps of any supported type work element-wise.
// encode writes every key in table order, an empty optional as null (`omitNull()` leaves it out,
// a table's `omitNulls()` leaves out every null).
// decodeDom reads a simdjson DOM value by the same rules (json_fields_dom.h, where a nested
// record is read by its own fromDom); a duplicate key reads its last value, as Json keeps it.
// encodeText appends the very bytes json::dump gives of encode's value, without building it (a
// nested record is written by its own appendJson).
namespace framework::json {

namespace fields_detail {

template <class T>
concept Record = requires(const Json& j, const T& t) {
    { T::fromJson(j) } -> std::same_as<T>;
    { t.toJson() } -> std::same_as<Json>;
};

template <class T>
concept TextRecord = requires(const T& t, QByteArray& out) {
    t.appendJson(out);
};

// The JSON type a member of type T expects, for the error of a required key.
template <class T>
constexpr const char* kind = "value";
template <>
inline constexpr const char* kind<qint64> = "number";
template <>
inline constexpr const char* kind<double> = "number";
template <>
inline constexpr const char* kind<bool> = "boolean";
template <>
inline constexpr const char* kind<QString> = "string";
template <Record T>
inline constexpr const char* kind<T> = "object";
template <class T>
inline constexpr const char* kind<std::optional<T>> = kind<T>;
template <class T>
inline constexpr const char* kind<QList<T>> = "array";
template <class T>
inline constexpr const char* kind<QMap<QString, T>> = "object";

// The walking is compiled once, in json_fields.cpp; a record's table only passes keys and
// members to these functions, so a record costs little to compile.

// The values under `keys` of the object `j`: found[i] is the value under keys[i], or nullptr
// when it is absent. A small object is walked once for all keys, rather than once per key.
void locate(const Json& j, const std::string_view* keys, std::size_t count, const Json** found);
// Throws JsonTypeError naming `key`, a required key whose located value is absent or null.
[[noreturn]] void throwMissing(const Json* located, std::string_view key, const char* kind);
// A located value unless it is absent or null (then nullptr); throws for a required key.
inline const Json* presentValue(const Json* located, std::string_view key, bool required,
                                const char* kind) {
    if (located && !located->is_null()) return located;
    if (required) throwMissing(located, key, kind);
    return nullptr;
}
// A located value, or a null value when it is absent.
const Json& locatedOrNull(const Json* located);
// The value under `key`, or a null value when it is absent.
const Json& valueOrNull(const Json& j, std::string_view key);
// The same of a simdjson DOM object, as Json (the last of duplicate keys).
Json domValueOrNull(const DomValue& j, std::string_view key);
// Sets `key` of the object `j`, leaving out a null value unless `writesNull`.
void put(Json& j, std::string_view key, Json&& value, bool writesNull);
// The same, also leaving out an empty object or array unless `writesEmpty`.
void putUnlessEmpty(Json& j, std::string_view key, Json&& value, bool writesNull, bool writesEmpty);
void putEntry(Json& object, const QString& key, Json&& value);
void append(Json& array, Json&& value);
// The elements of an array value; throws JsonTypeError naming `key` for any other type.
const Json::array_t& arrayOf(const Json& v, std::string_view key);
// Throws JsonTypeError naming `key` unless `v` is an object.
void expectObjectValue(const Json& v, std::string_view key);
Json emptyObject();
Json emptyArray();

// The same readers over a simdjson DOM value, defined in json_fields_dom.cpp and .h.
bool findDom(const DomValue& j, std::string_view key, bool required, const char* kind,
             DomValue& out);
void expectDomObject(const DomValue& v, std::string_view key);
void readDom(const DomValue& v, std::string_view key, qint64& out);
void readDom(const DomValue& v, std::string_view key, double& out);
void readDom(const DomValue& v, std::string_view key, bool& out);
void readDom(const DomValue& v, std::string_view key, QString& out);
void readDom(const DomValue& v, std::string_view key, Json& out);
void readDom(const DomValue& v, std::string_view key, QList<QString>& out);
void readDom(const DomValue& v, std::string_view key, QList<qint64>& out);
template <Record T>
void readDom(const DomValue& v, std::string_view key, T& out);
template <class T>
void readDom(const DomValue& v, std::string_view key, std::optional<T>& out);
template <class T>
void readDom(const DomValue& v, std::string_view key, QList<T>& out);
template <class T>
void readDom(const DomValue& v, std::string_view key, QMap<QString, T>& out);

// Readers of a present, non-null value; throw JsonTypeError naming `key`.
void readValue(const Json& v, std::string_view key, qint64& out);
void readValue(const Json& v, std::string_view key, double& out);
void readValue(const Json& v, std::string_view key, bool& out);
void readValue(const Json& v, std::string_view key, QString& out);
void readValue(const Json& v, std::string_view key, Json& out);
void readValue(const Json& v, std::string_view key, QList<QString>& out);
void readValue(const Json& v, std::string_view key, QList<qint64>& out);

// Members that hold other members; declared first so that they nest in any order.
template <Record T>
void readValue(const Json& v, std::string_view key, T& out);
template <class T>
void readValue(const Json& v, std::string_view key, std::optional<T>& out);
template <class T>
void readValue(const Json& v, std::string_view key, QList<T>& out);
template <class T>
void readValue(const Json& v, std::string_view key, QMap<QString, T>& out);
template <class T>
Json writeValue(const std::optional<T>& value);
template <class T>
Json writeValue(const QList<T>& value);
template <class T>
Json writeValue(const QMap<QString, T>& value);
template <class T>
Json writeValue(const T& value);

template <Record T>
void readValue(const Json& v, std::string_view key, T& out) {
    expectObjectValue(v, key);
    out = T::fromJson(v);
}
template <class T>
void readValue(const Json& v, std::string_view key, std::optional<T>& out) {
    T value{};
    readValue(v, key, value);
    out = std::move(value);
}
template <class T>
void readValue(const Json& v, std::string_view key, QList<T>& out) {
    const Json::array_t& elements = arrayOf(v, key);
    QList<T> list;
    list.reserve(qsizetype(elements.size()));
    for (const Json& e : elements) {
        // A record element names the record it failed to be, like its own fromJson.
        if constexpr (Record<T>) {
            list.append(T::fromJson(e));
        } else {
            T value{};
            readValue(e, key, value);
            list.append(std::move(value));
        }
    }
    out = std::move(list);
}
template <class T>
void readValue(const Json& v, std::string_view key, QMap<QString, T>& out) {
    expectObjectValue(v, key);
    QMap<QString, T> map;
    for (const auto& [name, value] : v.get_ref<const Json::object_t&>()) {
        T element{};
        readValue(value, key, element);
        map.insert(utf8Text(name), std::move(element));
    }
    out = std::move(map);
}

// Writers of a member's value; an empty optional is null.
Json writeValue(qint64 value);
Json writeValue(double value);
Json writeValue(bool value);
Json writeValue(const QString& value);
Json writeValue(const Json& value);
Json writeValue(const QList<QString>& value);
Json writeValue(const QList<qint64>& value);

template <class T>
Json writeValue(const std::optional<T>& value) {
    return value ? writeValue(*value) : Json(nullptr);
}
template <class T>
Json writeValue(const QList<T>& value) {
    Json out = emptyArray();
    for (const T& e : value) append(out, writeValue(e));
    return out;
}
template <class T>
Json writeValue(const QMap<QString, T>& value) {
    Json out = emptyObject();
    for (auto it = value.constBegin(); it != value.constEnd(); ++it) {
        putEntry(out, it.key(), writeValue(it.value()));
    }
    return out;
}
template <class T>
Json writeValue(const T& value) {
    static_assert(
        !requires { value.constBegin(); }, "a container without a writer of its own");
    if constexpr (Record<T>) {
        return value.toJson();
    } else {
        return Json(value);
    }
}

// Text writers: append what json::dump gives of writeValue's value.
void writeString(QByteArray& out, std::string_view utf8);
void writeText(QByteArray& out, qint64 value);
void writeText(QByteArray& out, double value);
void writeText(QByteArray& out, bool value);
void writeText(QByteArray& out, const QString& value);
void writeText(QByteArray& out, const Json& value);
// `"key":`, after a comma unless it is the object's first key.
void writeKey(QByteArray& out, bool& first, std::string_view key);

template <class T>
void writeText(QByteArray& out, const std::optional<T>& value);
template <class T>
void writeText(QByteArray& out, const QList<T>& value);
template <class T>
void writeText(QByteArray& out, const QMap<QString, T>& value);
template <class T>
void writeText(QByteArray& out, const T& value);

template <class T>
void writeText(QByteArray& out, const std::optional<T>& value) {
    if (value) {
        writeText(out, *value);
    } else {
        out.append("null");
    }
}
template <class T>
void writeText(QByteArray& out, const QList<T>& value) {
    out.append('[');
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (i > 0) out.append(',');
        writeText(out, value[i]);
    }
    out.append(']');
}
template <class T>
void writeText(QByteArray& out, const QMap<QString, T>& value) {
    out.append('{');
    bool first = true;
    for (auto it = value.constBegin(); it != value.constEnd(); ++it) {
        const QByteArray key = it.key().toUtf8();
        writeKey(out, first, std::string_view(key.constData(), size_t(key.size())));
        writeText(out, it.value());
    }
    out.append('}');
}
template <class T>
void writeText(QByteArray& out, const T& value) {
    static_assert(
        !requires { value.constBegin(); }, "a container without a writer of its own");
    if constexpr (Record<T>) {
        static_assert(TextRecord<T>, "a nested record written as text needs its own appendJson");
        value.appendJson(out);
    } else {
        writeText(out, Json(value));
    }
}

// Whether writeValue gives null for the value (a key that leaves nulls out is then skipped).
template <class T>
bool isNullValue(const T& value) {
    if constexpr (std::is_same_v<T, Json>) {
        return value.is_null();
    } else if constexpr (requires { value.has_value(); }) {
        return !value || isNullValue(*value);
    } else {
        return false;
    }
}

template <class Member>
void writeMemberText(QByteArray& out, bool& first, std::string_view key, const Member& value,
                     bool writesNull, bool writesEmpty) {
    if (!writesNull && isNullValue(value)) return;
    // As putUnlessEmpty leaves it out of an encoded object.
    if (!writesEmpty) {
        const Json encoded = writeValue(value);
        if ((encoded.is_object() || encoded.is_array()) && encoded.empty()) return;
    }
    writeKey(out, first, key);
    writeText(out, value);
}

}  // namespace fields_detail

// One key of a record: its name, the member it fills, and whether it must be present.
template <class Owner, class Member>
struct Field {
    std::string_view key;
    Member Owner::*member;
    bool isRequired = false;
    bool writesNull = true;
    bool writesEmpty = true;

    // An empty optional is left out of the encoded object instead of written as null.
    constexpr Field omitNull() const {
        Field f = *this;
        f.writesNull = false;
        return f;
    }
    // An empty object or array is left out of the encoded object.
    constexpr Field omitEmpty() const {
        Field f = *this;
        f.writesEmpty = false;
        return f;
    }

    // `located` is the value under the key, or nullptr when it is absent (fields_detail::locate).
    template <class R>
    void read(const Json* located, R& record) const {
        if (const Json* v = fields_detail::presentValue(located, key, isRequired,
                                                        fields_detail::kind<Member>)) {
            fields_detail::readValue(*v, key, record.*member);
        }
    }

    // Value is DomValue; a parameter so that only its decoders need simdjson's header.
    template <class Value, class R>
    void readDom(const Value& j, R& record) const {
        Value v;
        if (fields_detail::findDom(j, key, isRequired, fields_detail::kind<Member>, v)) {
            fields_detail::readDom(v, key, record.*member);
        }
    }

    template <class R>
    void write(Json& j, const R& record, bool compact = false) const {
        fields_detail::putUnlessEmpty(j, key, fields_detail::writeValue(record.*member),
                                      writesNull && !compact, writesEmpty);
    }

    template <class R>
    void writeText(QByteArray& out, bool& first, const R& record, bool compact) const {
        fields_detail::writeMemberText(out, first, key, record.*member, writesNull && !compact,
                                       writesEmpty);
    }
};

// A key that must be present and not null.
template <class Owner, class Member>
constexpr Field<Owner, Member> required(std::string_view key, Member Owner::*member) {
    return {key, member, true};
}

// A key that keeps the record's default when absent or null.
template <class Owner, class Member>
constexpr Field<Owner, Member> field(std::string_view key, Member Owner::*member) {
    return {key, member, false};
}

// A key read by a reader of its own, for server records that are read by rules of their own
// (tolerantly, or failing with an error type of their own): the reader gets the value, or null
// when the key is absent, and its result replaces the default; what it throws (a type error, or
// a format error of the record's package) reaches the caller. Written like `field`, or by a
// writer of its own for a member whose wire form is not its JSON form (an enumeration's wire
// text, a time's text).
struct WriteMember {
    template <class Member>
    Json operator()(const Member& value) const {
        return fields_detail::writeValue(value);
    }
};

// What decodeDom hands a readWith reader that also reads simdjson's tree (one callable with this
// as well as with Json): the key's value in the tree, null when the key is absent or null. A large
// value (a long list) is then read in place instead of built as Json first.
template <class Value>
struct DomField {
    const Value* value = nullptr;
};

template <class Owner, class Member, class Reader, class Writer = WriteMember>
struct ReadField {
    std::string_view key;
    Member Owner::*member;
    Reader reader;
    bool writesNull = true;
    Writer writer{};
    bool writesEmpty = true;

    constexpr ReadField omitNull() const {
        ReadField f = *this;
        f.writesNull = false;
        return f;
    }
    constexpr ReadField omitEmpty() const {
        ReadField f = *this;
        f.writesEmpty = false;
        return f;
    }

    template <class R>
    void read(const Json* located, R& record) const {
        record.*member = reader(fields_detail::locatedOrNull(located));
    }

    // Value is DomValue (json_fields_dom.h); the reader gets the value as Json, or as a
    // DomField when it takes one.
    template <class Value, class R>
    void readDom(const Value& j, R& record) const {
        if constexpr (std::is_invocable_v<const Reader&, DomField<Value>>) {
            Value v;
            const bool present = fields_detail::findDom(j, key, false, "value", v);
            record.*member = reader(DomField<Value>{present ? &v : nullptr});
        } else {
            record.*member = reader(fields_detail::domValueOrNull(j, key));
        }
    }

    template <class R>
    void write(Json& j, const R& record, bool compact = false) const {
        fields_detail::putUnlessEmpty(j, key, writer(record.*member), writesNull && !compact,
                                      writesEmpty);
    }

    template <class R>
    void writeText(QByteArray& out, bool& first, const R& record, bool compact) const {
        if constexpr (std::is_same_v<Writer, WriteMember>) {
            fields_detail::writeMemberText(out, first, key, record.*member, writesNull && !compact,
                                           writesEmpty);
        } else {
            fields_detail::writeMemberText(out, first, key, writer(record.*member),
                                           writesNull && !compact, writesEmpty);
        }
    }
};

template <class Owner, class Member, class Reader>
constexpr ReadField<Owner, Member, Reader> readWith(std::string_view key, Member Owner::*member,
                                                    Reader reader) {
    return {key, member, reader};
}

template <class Owner, class Member, class Reader, class Writer>
constexpr ReadField<Owner, Member, Reader, Writer> readWith(std::string_view key,
                                                            Member Owner::*member, Reader reader,
                                                            Writer writer) {
    return {key, member, reader, true, writer};
}

template <class R, class... F>
struct FieldTable {
    std::string_view recordName;
    std::tuple<F...> table;
    bool compact = false;

    // The same table whose encode leaves out every key whose value is null, a request body that
    // carries only what the caller gave.
    constexpr FieldTable omitNulls() const {
        FieldTable t = *this;
        t.compact = true;
        return t;
    }

    // Throws JsonTypeError naming the record when `j` is not an object, else naming the key.
    R decode(const Json& j) const {
        R record;
        decodeInto(j, record);
        return record;
    }
    // Fills a record that was constructed otherwise (a derived record's extra defaults).
    void decodeInto(const Json& j, R& record) const {
        expectObject(j, recordName);
        if constexpr (sizeof...(F) > 0) {
            std::apply(
                [&](const auto&... f) {
                    const std::string_view keys[] = {f.key...};
                    const Json* found[sizeof...(F)];
                    fields_detail::locate(j, keys, sizeof...(F), found);
                    std::size_t at = 0;
                    (f.read(found[at++], record), ...);
                },
                table);
        }
    }
    // The same decode of a simdjson DOM value (Value is DomValue; json_fields_dom.h).
    template <class Value>
    R decodeDom(const Value& j) const {
        R record;
        fields_detail::expectDomObject(j, recordName);
        std::apply([&](const auto&... f) { (f.readDom(j, record), ...); }, table);
        return record;
    }
    Json encode(const R& record) const {
        Json j = fields_detail::emptyObject();
        std::apply([&](const auto&... f) { (f.write(j, record, compact), ...); }, table);
        return j;
    }
    void encodeText(const R& record, QByteArray& out) const {
        out.append('{');
        bool first = true;
        std::apply([&](const auto&... f) { (f.writeText(out, first, record, compact), ...); },
                   table);
        out.append('}');
    }
};

template <class R, class... F>
constexpr FieldTable<R, F...> fields(std::string_view recordName, F... f) {
    return {recordName, std::tuple<F...>(f...)};
}

}  // namespace framework::json

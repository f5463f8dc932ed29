#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "framework/core/json/json.h"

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
// encode writes every key in table order, an empty optional as null (`omitNull()` leaves it out).
namespace framework::json {

namespace fields_detail {

template <class T>
concept Record = requires(const Json& j, const T& t) {
    { T::fromJson(j) } -> std::same_as<T>;
    { t.toJson() } -> std::same_as<Json>;
};

template <class T>
struct Codec;

template <>
struct Codec<qint64> {
    static constexpr const char* kind = "number";
    static qint64 read(const Json& v, std::string_view key) { return toInt(v, key); }
};
template <>
struct Codec<double> {
    static constexpr const char* kind = "number";
    static double read(const Json& v, std::string_view key) { return toDouble(v, key); }
};
template <>
struct Codec<bool> {
    static constexpr const char* kind = "boolean";
    static bool read(const Json& v, std::string_view key) { return toBool(v, key); }
};
template <>
struct Codec<QString> {
    static constexpr const char* kind = "string";
    static QString read(const Json& v, std::string_view key) { return toString(v, key); }
};
template <>
struct Codec<Json> {
    static constexpr const char* kind = "value";
    static Json read(const Json& v, std::string_view) { return v; }
};
template <Record T>
struct Codec<T> {
    static constexpr const char* kind = "object";
    static T read(const Json& v, std::string_view key) {
        if (!v.is_object()) {
            throw JsonTypeError(std::string(key),
                                std::string("expected object, found ") + v.type_name());
        }
        return T::fromJson(v);
    }
};
template <class T>
struct Codec<std::optional<T>> {
    static constexpr const char* kind = Codec<T>::kind;
    static std::optional<T> read(const Json& v, std::string_view key) {
        return Codec<T>::read(v, key);
    }
};
template <class T>
struct Codec<QList<T>> {
    static constexpr const char* kind = "array";
    static QList<T> read(const Json& v, std::string_view key) {
        if (!v.is_array()) {
            throw JsonTypeError(std::string(key),
                                std::string("expected array, found ") + v.type_name());
        }
        QList<T> out;
        out.reserve(qsizetype(v.size()));
        for (const Json& e : v) {
            // A record element names the record it failed to be, like its own fromJson.
            if constexpr (Record<T>) {
                out.append(T::fromJson(e));
            } else {
                out.append(Codec<T>::read(e, key));
            }
        }
        return out;
    }
};
template <class T>
struct Codec<QMap<QString, T>> {
    static constexpr const char* kind = "object";
    static QMap<QString, T> read(const Json& v, std::string_view key) {
        if (!v.is_object()) {
            throw JsonTypeError(std::string(key),
                                std::string("expected object, found ") + v.type_name());
        }
        QMap<QString, T> out;
        for (auto it = v.begin(); it != v.end(); ++it) {
            out.insert(QString::fromStdString(it.key()), Codec<T>::read(it.value(), key));
        }
        return out;
    }
};

template <class T>
Json write(const T& value) {
    if constexpr (std::is_same_v<T, Json>) {
        return value;
    } else if constexpr (requires { value.has_value(); }) {
        return value ? write(*value) : Json(nullptr);
    } else if constexpr (requires { value.keyValueBegin(); }) {
        Json out = Json::object();
        for (auto it = value.keyValueBegin(); it != value.keyValueEnd(); ++it) {
            out[it->first.toStdString()] = write(it->second);
        }
        return out;
    } else if constexpr (requires { value.constBegin(); } && !std::is_same_v<T, QString>) {
        Json out = Json::array();
        for (const auto& e : value) out.push_back(write(e));
        return out;
    } else {
        return Json(value);
    }
}

}  // namespace fields_detail

// One key of a record: its name, the member it fills, and whether it must be present.
template <class Owner, class Member>
struct Field {
    std::string_view key;
    Member Owner::*member;
    bool isRequired = false;
    bool writesNull = true;

    // An empty optional is left out of the encoded object instead of written as null.
    constexpr Field omitNull() const {
        Field f = *this;
        f.writesNull = false;
        return f;
    }

    template <class R>
    void read(const Json& j, R& record) const {
        auto it = j.find(key);
        if (it == j.end() || it->is_null()) {
            if (isRequired) {
                throw JsonTypeError(std::string(key),
                                    std::string("expected ") + fields_detail::Codec<Member>::kind +
                                        ", found " + (it == j.end() ? "absent" : "null"));
            }
            return;
        }
        record.*member = fields_detail::Codec<Member>::read(*it, key);
    }

    template <class R>
    void write(Json& j, const R& record) const {
        Json value = fields_detail::write(record.*member);
        if (value.is_null() && !writesNull) return;
        j[std::string(key)] = std::move(value);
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

// A key read by a reader of its own that never throws, for server records that are read
// tolerantly: the reader gets the value, or null when the key is absent, and its result replaces
// the default. Written like `field`.
template <class Owner, class Member, class Reader>
struct ReadField {
    std::string_view key;
    Member Owner::*member;
    Reader reader;
    bool writesNull = true;

    constexpr ReadField omitNull() const {
        ReadField f = *this;
        f.writesNull = false;
        return f;
    }

    template <class R>
    void read(const Json& j, R& record) const {
        static const Json absent;
        auto it = j.find(key);
        record.*member = reader(it == j.end() ? absent : *it);
    }

    template <class R>
    void write(Json& j, const R& record) const {
        Json value = fields_detail::write(record.*member);
        if (value.is_null() && !writesNull) return;
        j[std::string(key)] = std::move(value);
    }
};

template <class Owner, class Member, class Reader>
constexpr ReadField<Owner, Member, Reader> readWith(std::string_view key, Member Owner::*member,
                                                    Reader reader) {
    return {key, member, reader};
}

template <class R, class... F>
struct FieldTable {
    std::string_view recordName;
    std::tuple<F...> table;

    // Throws JsonTypeError naming the record when `j` is not an object, else naming the key.
    R decode(const Json& j) const {
        R record;
        decodeInto(j, record);
        return record;
    }
    // Fills a record that was constructed otherwise (a derived record's extra defaults).
    void decodeInto(const Json& j, R& record) const {
        expectObject(j, recordName);
        std::apply([&](const auto&... f) { (f.read(j, record), ...); }, table);
    }
    Json encode(const R& record) const {
        Json j = Json::object();
        std::apply([&](const auto&... f) { (f.write(j, record), ...); }, table);
        return j;
    }
};

template <class R, class... F>
constexpr FieldTable<R, F...> fields(std::string_view recordName, F... f) {
    return {recordName, std::tuple<F...>(f...)};
}

}  // namespace framework::json

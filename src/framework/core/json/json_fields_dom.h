#pragma once

#include <simdjson.h>

#include "framework/core/json/json_fields.h"

// The members that nest, read from a simdjson DOM value by the rules of their Json readers in
// json_fields.h. A record's file includes this header to define its fromDom:
//
//   UserTask UserTask::fromDom(const json::DomValue& v) { return kFields.decodeDom(v); }
namespace framework::json::fields_detail {

template <class T>
concept DomRecord = requires(const DomValue& v) {
    { T::fromDom(v) } -> std::same_as<T>;
};

// The value of `key` in the object `j`, null included (the last of duplicate keys, as in Json);
// false when absent.
bool domMember(const DomValue& j, std::string_view key, DomValue& out);
// The names Json's type_name gives, so that both decoders word their errors alike.
const char* domTypeName(const DomValue& v);
// The elements of an array value; throws JsonTypeError naming `key` for any other type.
simdjson::dom::array domArrayOf(const DomValue& v, std::string_view key);
// Throws JsonTypeError naming `key` unless `v` is an object; gives the object.
simdjson::dom::object domObjectOf(const DomValue& v, std::string_view key);

template <Record T>
void readDom(const DomValue& v, std::string_view key, T& out) {
    static_assert(DomRecord<T>, "a nested record read from simdjson needs its own fromDom");
    expectDomObject(v, key);
    out = T::fromDom(v);
}
template <class T>
void readDom(const DomValue& v, std::string_view key, std::optional<T>& out) {
    T value{};
    readDom(v, key, value);
    out = std::move(value);
}
template <class T>
void readDom(const DomValue& v, std::string_view key, QList<T>& out) {
    const simdjson::dom::array elements = domArrayOf(v, key);
    QList<T> list;
    list.reserve(qsizetype(elements.size()));
    for (const DomValue e : elements) {
        // A record element names the record it failed to be, like its own fromDom.
        if constexpr (Record<T>) {
            static_assert(DomRecord<T>, "a nested record read from simdjson needs its own fromDom");
            list.append(T::fromDom(e));
        } else {
            T value{};
            readDom(e, key, value);
            list.append(std::move(value));
        }
    }
    out = std::move(list);
}
template <class T>
void readDom(const DomValue& v, std::string_view key, QMap<QString, T>& out) {
    QMap<QString, T> map;
    // A later duplicate key replaces the earlier value, as in Json.
    for (const simdjson::dom::key_value_pair entry : domObjectOf(v, key)) {
        T element{};
        readDom(entry.value, key, element);
        map.insert(utf8Text(entry.key), std::move(element));
    }
    out = std::move(map);
}

}  // namespace framework::json::fields_detail

namespace framework::json {

// Whether the object `j` holds `key` with a value that is not null (the last of duplicates).
bool hasDomValue(const DomValue& j, std::string_view key);

}  // namespace framework::json

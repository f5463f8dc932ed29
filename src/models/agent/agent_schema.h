#pragma once

#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "framework/core/json/json.h"
#include "models/agent/data/process_empty.h"

namespace models {

// A decoded structured output: one record of any output schema, a ProcessEmpty, or a JSON value
// carried unchanged (the items that a schema list or a bench update passes through). Immutable
// and cheap to copy: copies share the record or the value.
class AgentSchema {
public:
    // A ProcessEmpty.
    AgentSchema() = default;

    template <class T>
    static AgentSchema of(T record) {
        static_assert(!std::is_same_v<T, framework::Json>, "use carry() for a JSON value");
        if constexpr (std::is_same_v<T, ProcessEmpty>) {
            return {};
        } else {
            AgentSchema schema;
            schema._value = std::make_shared<const T>(std::move(record));
            schema._type = &typeid(T);
            schema._write = [](const void* p) { return static_cast<const T*>(p)->toJson(); };
            schema._equal = [](const void* a, const void* b) {
                return *static_cast<const T*>(a) == *static_cast<const T*>(b);
            };
            return schema;
        }
    }
    // A value passed through as it is.
    static AgentSchema carry(framework::Json value);

    template <class T>
    bool is() const {
        if constexpr (std::is_same_v<T, ProcessEmpty>) {
            return !_value;
        } else {
            return _type && *_type == typeid(T);
        }
    }
    // The record, or null when this holds another class (or a value).
    template <class T>
    const T* as() const {
        if constexpr (std::is_same_v<T, ProcessEmpty>) {
            static const ProcessEmpty empty;
            return _value ? nullptr : &empty;
        } else {
            return is<T>() ? static_cast<const T*>(_value.get()) : nullptr;
        }
    }
    bool isJson() const { return _value && !_type; }
    // The carried value; null when this holds a record or a ProcessEmpty.
    const framework::Json& json() const;

    // The record's own writer, the carried value, or {} for a ProcessEmpty.
    framework::Json toJson() const;

    bool operator==(const AgentSchema& other) const;

private:
    std::shared_ptr<const void> _value;     // the record or the carried Json; null: empty
    const std::type_info* _type = nullptr;  // the record's class; null: empty or a value
    framework::Json (*_write)(const void*) = nullptr;
    bool (*_equal)(const void*, const void*) = nullptr;
};

}  // namespace models

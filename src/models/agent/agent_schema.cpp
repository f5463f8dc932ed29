#include "models/agent/agent_schema.h"

namespace models {

AgentSchema AgentSchema::carry(framework::Json value) {
    AgentSchema schema;
    schema._value = std::make_shared<const framework::Json>(std::move(value));
    return schema;
}

const framework::Json& AgentSchema::json() const {
    static const framework::Json none;
    return isJson() ? *static_cast<const framework::Json*>(_value.get()) : none;
}

framework::Json AgentSchema::toJson() const {
    if (!_value) return framework::Json::object();
    if (!_type) return json();
    return _write(_value.get());
}

bool AgentSchema::operator==(const AgentSchema& other) const {
    if (_type != other._type && !(_type && other._type && *_type == *other._type)) return false;
    if (!_value || !other._value) return !_value && !other._value;
    if (!_type) return json() == other.json();
    return _value == other._value || _equal(_value.get(), other._value.get());
}

}  // namespace models

#include "framework/core/json/json_object_builder.h"

#include <utility>

namespace framework {

void JsonObjectBuilder::set(std::string key, Json value) {
    _object[std::move(key)] = std::move(value);
}

Json JsonObjectBuilder::take() { return std::exchange(_object, Json::object()); }

}  // namespace framework

#pragma once

#include <QString>
#include <optional>
#include <string_view>

#include "framework/core/json/json.h"

namespace velmora {

// The text form (framework::json::textForm) of an object's key, or none when the key is absent
// or null (or `object` is not an object).
std::optional<QString> optTextForm(const framework::Json& object, std::string_view key);

}  // namespace velmora

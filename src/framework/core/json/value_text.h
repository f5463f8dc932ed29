#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace framework::json {

// The ordinary text form of a value, as server records that mix numbers and texts are read: a
// text is itself, an integer its decimal digits, a real keeps its fraction ("3.0", "1.5",
// "1e-7", "1e+21"), a boolean is "true" or "false", null is "null", and a list or an object its
// compact JSON.
QString valueText(const Json& value);

}  // namespace framework::json

namespace framework::json {

// The value under `key` of an object; null when the key is absent or `object` is no object.
const Json& memberOrNull(const Json& object, std::string_view key);

}  // namespace framework::json

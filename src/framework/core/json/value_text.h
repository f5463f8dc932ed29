#pragma once

#include <QString>
#include <optional>
#include <string_view>

#include "framework/core/json/json.h"

namespace framework::json {

// The ordinary text form of a value, as server records that mix numbers and texts are read: a
// text is itself, an integer its decimal digits, a real keeps its fraction ("3.0", "1.5",
// "1e-7", "1e+21"), a boolean is "true" or "false", null is "null", and a list or an object its
// compact JSON.
QString valueText(const Json& value);

// The shortest digits that read back as the same double, laid out in plain decimal from 1e-6
// up to 1e21 and in exponent form outside, with ".0" on a whole number ("20.0", "12.5",
// "0.30000000000000004").
QString realText(double value);

// utf8Text's text in a block of just its length, for texts that records keep by the million (a
// dataset's rows): Qt's conversion reserves a unit per byte, and giving the rest back strands it
// between the blocks around.
QString compactUtf8Text(std::string_view text);

}  // namespace framework::json

namespace framework::json {

// The value under `key` of an object; null when the key is absent or `object` is no object.
const Json& memberOrNull(const Json& object, std::string_view key);

// The text form (valueText) of the value under `key`; none when it is absent or null.
std::optional<QString> memberText(const Json& object, std::string_view key);

}  // namespace framework::json

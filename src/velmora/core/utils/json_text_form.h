#pragma once

#include <QString>
#include <optional>
#include <string_view>

#include "framework/core/json/json.h"

namespace velmora {

// The text form of a JSON value in messages and logs: a text bare, null as "null", a number or
// boolean as JSON writes it, a list as "[a, b]" and an object as "{key: value, ...}", nested
// values in the same form.
QString jsonTextForm(const framework::Json& value);

// The text form of an object's key, or none when the key is absent or null (or `object` is not
// an object).
std::optional<QString> optTextForm(const framework::Json& object, std::string_view key);

}  // namespace velmora

#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace framework::json {

// Lenient readers for replies that mix types; they never throw.
// An integer as is; another number truncated (none outside the 64-bit range or not finite);
// anything else read as its text: blanks around it, a sign and a "0x" prefix (hexadecimal)
// allowed. Null and what does not parse give none.
std::optional<qint64> lenientInt(const Json& value);
// A text as is, any other value as its JSON text; null and the empty text give none.
std::optional<QString> lenientText(const Json& value);

// The same for a key of an object; a missing key or a value that is no object give none.
std::optional<qint64> lenientInt(const Json& object, const char* key);
std::optional<QString> lenientText(const Json& object, const char* key);

}  // namespace framework::json

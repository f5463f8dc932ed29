#pragma once

#include <QtGlobal>
#include <cstdint>
#include <optional>
#include <string_view>

#include "framework/core/json/json.h"

// The rules every strict reader applies to a value, whichever parser's tree holds it: the error
// of a key of another type, and the integer a number reads as.
namespace framework::json {

// "expected <expected>, found <found>" naming `key`; `found` is a JSON type name, "absent" or
// "null".
JsonTypeError mistypedValue(std::string_view key, const char* expected, const char* found);

// An unsigned number read as an integer; throws JsonTypeError naming `key` above INT64_MAX.
qint64 integerOfUnsigned(std::uint64_t value, std::string_view key);
// The integer part of a real number; throws JsonTypeError naming `key` outside the qint64 range.
qint64 integerPartOf(double value, std::string_view key);

// A number read as an integer where it can be, for lenient readers: a signed integer as it is,
// an unsigned one up to INT64_MAX, a real's integer part inside the qint64 range; none for any
// other value (not a number, or one no qint64 holds).
std::optional<qint64> wholeNumber(const Json& value);

}  // namespace framework::json

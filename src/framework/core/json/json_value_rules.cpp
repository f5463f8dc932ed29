#include "framework/core/json/json_value_rules.h"

#include <cmath>
#include <limits>
#include <string>

namespace framework::json {

namespace {

JsonTypeError outOfRange(std::string_view key) {
    return JsonTypeError(std::string(key), "number outside the 64-bit integer range");
}

}  // namespace

JsonTypeError mistypedValue(std::string_view key, const char* expected, const char* found) {
    return JsonTypeError(std::string(key),
                         std::string("expected ") + expected + ", found " + found);
}

qint64 integerOfUnsigned(std::uint64_t value, std::string_view key) {
    // Reading a value above INT64_MAX as qint64 would wrap it.
    if (value > std::uint64_t(std::numeric_limits<qint64>::max())) throw outOfRange(key);
    return qint64(value);
}

qint64 integerPartOf(double value, std::string_view key) {
    const double whole = std::trunc(value);
    // -2^63 and 2^63 are exact doubles; a cast outside [-2^63, 2^63) is undefined.
    constexpr double limit = 9223372036854775808.0;
    if (!(whole >= -limit && whole < limit)) throw outOfRange(key);
    return static_cast<qint64>(whole);
}

}  // namespace framework::json

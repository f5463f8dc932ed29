#include "framework/core/json/json_value_rules.h"

#include <cmath>
#include <limits>
#include <string>

namespace framework::json {

namespace {

constexpr std::uint64_t kInt64Max = std::uint64_t(std::numeric_limits<qint64>::max());

// -2^63 and 2^63 are exact doubles; a cast outside [-2^63, 2^63) is undefined.
bool fitsInt64(double whole) {
    constexpr double limit = 9223372036854775808.0;
    return whole >= -limit && whole < limit;
}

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
    if (value > kInt64Max) throw outOfRange(key);
    return qint64(value);
}

qint64 integerPartOf(double value, std::string_view key) {
    const double whole = std::trunc(value);
    if (!fitsInt64(whole)) throw outOfRange(key);
    return static_cast<qint64>(whole);
}

std::optional<qint64> wholeNumber(const Json& value) {
    if (value.is_number_unsigned()) {
        const std::uint64_t number = value.get<std::uint64_t>();
        return number > kInt64Max ? std::nullopt : std::optional<qint64>(qint64(number));
    }
    if (value.is_number_integer()) return value.get<qint64>();
    if (!value.is_number()) return std::nullopt;
    const double whole = std::trunc(value.get<double>());
    return fitsInt64(whole) ? std::optional<qint64>(qint64(whole)) : std::nullopt;
}

}  // namespace framework::json

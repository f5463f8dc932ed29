#include "framework/core/json/json_value_rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

namespace {

using framework::Json;

// What a lenient reader takes as a whole number, and what no qint64 can hold.
TEST(JsonValueRulesTest, AWholeNumberIsReadWhereAQint64HoldsIt) {
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    struct Row {
        Json value;
        std::optional<qint64> whole;
    };
    const Row rows[] = {
        {7, 7},
        {-7, -7},
        {kMin, kMin},
        {Json(std::uint64_t(kMax)), kMax},
        {Json(std::uint64_t(kMax) + 1), std::nullopt},
        {5.9, 5},
        {-5.9, -5},
        {-9223372036854775808.0, kMin},
        {9223372036854775808.0, std::nullopt},
        {7.7e38, std::nullopt},
        {-7.7e38, std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
        {"5", std::nullopt},
        {true, std::nullopt},
        {nullptr, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value.dump());
        EXPECT_EQ(framework::json::wholeNumber(row.value), row.whole);
    }
}

}  // namespace

#include "framework/core/json/json_lenient.h"

#include <gtest/gtest.h>

#include "support/print_to.h"

namespace {

using framework::Json;
using framework::json::lenientInt;
using framework::json::lenientText;

TEST(JsonLenient, IntegersComeFromNumbersAndTheirTexts) {
    struct Case {
        Json value;
        std::optional<qint64> expected;
    };
    const Case cases[] = {
        {Json(12), 12},
        {Json(-3.9), -3},
        {Json(1e30), std::nullopt},
        {Json(18446744073709551615ULL), std::nullopt},
        {Json("12"), 12},
        {Json("  +7 "), 7},
        {Json("-0x1F"), -31},
        {Json("0xff"), 255},
        {Json("12分钟"), std::nullopt},
        {Json(""), std::nullopt},
        {Json("abc"), std::nullopt},
        {Json(true), std::nullopt},
        {Json(nullptr), std::nullopt},
        {Json::array({1}), std::nullopt},
        {Json::object(), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lenientInt(c.value), c.expected) << c.value.dump();
    }
}

TEST(JsonLenient, TextsAreAnyValuesTextAndKeysMayBeMissing) {
    EXPECT_EQ(lenientText(Json("名称")), QStringLiteral("名称"));
    EXPECT_EQ(lenientText(Json(12)), QStringLiteral("12"));
    EXPECT_EQ(lenientText(Json(false)), QStringLiteral("false"));
    EXPECT_EQ(lenientText(Json::object({{"a", 1}})), QStringLiteral(R"({"a":1})"));
    EXPECT_EQ(lenientText(Json("")), std::nullopt);
    EXPECT_EQ(lenientText(Json(nullptr)), std::nullopt);

    const Json record{{"minutes", "12"}, {"intro", ""}};
    EXPECT_EQ(lenientInt(record, "minutes"), 12);
    EXPECT_EQ(lenientText(record, "intro"), std::nullopt);
    EXPECT_EQ(lenientText(record, "name"), std::nullopt);
    EXPECT_EQ(lenientInt(Json::array({1}), "minutes"), std::nullopt) << "no object";
}

}  // namespace

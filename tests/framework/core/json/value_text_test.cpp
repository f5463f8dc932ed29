#include "framework/core/json/value_text.h"

#include <gtest/gtest.h>

#include "framework/core/json/json.h"
#include "support/print_to.h"

namespace {

using framework::Json;

TEST(ValueText, WritesNumbersTextsAndBooleansAsTheirOrdinaryText) {
    const struct {
        Json value;
        const char* text;
    } cases[] = {
        {Json(12), "12"},
        {Json(-7), "-7"},
        {Json(1.5), "1.5"},
        {Json(3.0), "3.0"},
        {Json(10.0), "10.0"},
        {Json(0.1), "0.1"},
        {Json(1e-7), "1e-7"},
        {Json(0.000001), "0.000001"},
        {Json(1.5e-7), "1.5e-7"},
        {Json(1e21), "1e+21"},
        {Json(123456789012.5), "123456789012.5"},
        {Json(-0.25), "-0.25"},
        {Json(0.0), "0.0"},
        {Json(true), "true"},
        {Json(false), "false"},
        {Json("abc"), "abc"},
        {Json(nullptr), "null"},
        {Json(std::uint64_t(18446744073709551615ULL)), "18446744073709551615"},
        {Json::parse(R"([1,"a"])"), R"([1,"a"])"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(framework::json::valueText(c.value), QString::fromUtf8(c.text)) << c.value.dump();
    }
}

TEST(ValueText, RealTextIsTheShortestTextThatReadsBack) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{20.0, "20.0"}, {12.5, "12.5"},  {0.1 + 0.2, "0.30000000000000004"},
                 {-2.0, "-2.0"}, {1e21, "1e+21"}, {0.000001, "0.000001"},
                 {-0.0, "-0.0"}, {1e-7, "1e-7"}};
    for (const auto& c : cases) {
        EXPECT_EQ(framework::json::realText(c.value), QString::fromUtf8(c.text)) << c.text;
    }
}

}  // namespace

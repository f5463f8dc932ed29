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

namespace {

// A leading U+FEFF is a character of the text: the JSON readers keep it, so a text written and
// read again is unchanged (Qt's own conversion drops it).
TEST(ValueText, JsonTextsKeepEveryCharacterIncludingALeadingByteOrderMark) {
    const QString bom(QChar(0xFEFF));
    const struct {
        std::string bytes;
        QString text;
    } cases[] = {
        {"plain", QStringLiteral("plain")},        {"\xEF\xBB\xBFx", bom + u'x'},
        {"\xEF\xBB\xBF\xEF\xBB\xBF", bom + bom},   {"a\xEF\xBB\xBF", QStringLiteral("a") + bom},
        {"\xEF\xBB\xBF\xFF", bom + QChar(0xFFFD)}, {"", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(framework::json::utf8Text(c.bytes), c.text);
        if (c.text.contains(QChar(0xFFFD))) continue;  // not UTF-8, so no JSON text
        const Json record = Json::parse(Json({{"id", c.bytes}}).dump());
        EXPECT_EQ(framework::json::requireString(record, "id"), c.text);
        EXPECT_EQ(framework::json::valueText(record["id"]), c.text);
    }
}

}  // namespace

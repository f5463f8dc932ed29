#include "models/harness/harness_values.h"

#include <gtest/gtest.h>

#include "framework/core/json/json.h"
#include "models/json_literal.h"
#include "support/print_to.h"

namespace {

using framework::Json;
namespace r = models::harness_read;

using models_test::j;

TEST(HarnessValueReaders, ReadTextsIntegersAndBooleansTolerantly) {
    const struct {
        const char* value;
        std::optional<QString> textOrNone;
        QString text;
        std::optional<qint64> intOrNone;
        bool boolDefaultFalse;
        bool boolDefaultTrue;
    } cases[] = {
        {"null", std::nullopt, "", std::nullopt, false, true},
        {R"("")", std::nullopt, "", std::nullopt, false, true},
        {R"("  ")", QStringLiteral("  "), "  ", std::nullopt, false, true},
        {"12", QStringLiteral("12"), "12", 12, false, true},
        {"1.5", QStringLiteral("1.5"), "1.5", std::nullopt, false, true},
        {"3.0", QStringLiteral("3.0"), "3.0", std::nullopt, false, true},
        {R"("3.0")", QStringLiteral("3.0"), "3.0", std::nullopt, false, true},
        {R"(" -42 ")", QStringLiteral(" -42 "), " -42 ", -42, false, true},
        {R"("abc")", QStringLiteral("abc"), "abc", std::nullopt, false, true},
        {"true", QStringLiteral("true"), "true", std::nullopt, true, true},
        {"false", QStringLiteral("false"), "false", std::nullopt, false, false},
        {R"("TRUE")", QStringLiteral("TRUE"), "TRUE", std::nullopt, true, true},
        {R"("1")", QStringLiteral("1"), "1", 1, true, true},
        {"1", QStringLiteral("1"), "1", 1, true, true},
        {R"("0")", QStringLiteral("0"), "0", 0, false, false},
        {R"("yes")", QStringLiteral("yes"), "yes", std::nullopt, false, true},
        {"9223372036854775807", QStringLiteral("9223372036854775807"), "9223372036854775807",
         std::numeric_limits<qint64>::max(), false, true},
        {"18446744073709551615", QStringLiteral("18446744073709551615"), "18446744073709551615",
         std::nullopt, false, true},
    };
    for (const auto& c : cases) {
        const Json v = j(c.value);
        EXPECT_EQ(r::textOrNone(v), c.textOrNone) << c.value;
        EXPECT_EQ(r::text(v), c.text) << c.value;
        EXPECT_EQ(r::intOrNone(v), c.intOrNone) << c.value;
        EXPECT_EQ(r::boolOr(v, false), c.boolDefaultFalse) << c.value;
        EXPECT_EQ(r::boolOr(v, true), c.boolDefaultTrue) << c.value;
    }
}

TEST(HarnessValueReaders, ReadListsAndObjectsTolerantly) {
    EXPECT_EQ(r::textList(j(R"(["a", null, 3, 1.5, true])")),
              (QList<QString>{"a", "3", "1.5", "true"}));
    EXPECT_TRUE(r::textList(j(R"("a,b")")).isEmpty());
    EXPECT_EQ(r::objectOrNone(j(R"({"1": 2})")), j(R"({"1": 2})"));
    EXPECT_FALSE(r::objectOrNone(j(R"("{}")")));
    EXPECT_FALSE(r::objectOrNone(j("[]")));
    EXPECT_EQ(r::objectList(j(R"([1, {"a": 1}, null])")),
              (QList<Json>{Json::object(), j(R"({"a": 1})"), Json::object()}));
    EXPECT_TRUE(r::objectList(j(R"({"a": 1})")).isEmpty());
}

}  // namespace

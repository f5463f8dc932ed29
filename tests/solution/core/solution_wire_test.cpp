#include "solution/core/solution_wire.h"

#include <gtest/gtest.h>

#include <QTimeZone>
#include <functional>

#include "solution/core/solution_runtime.h"
#include "support/local_time_zone.h"

namespace {

using framework::FormatError;
using framework::Json;
namespace wire = solution::SolutionWire;

std::string refusal(const std::function<void()>& read) {
    try {
        read();
    } catch (const framework::FormatError& e) {
        return e.what();
    }
    return "(no failure)";
}

struct IntCase {
    const char* json;
    std::optional<qint64> expected;
};

TEST(SolutionWire, NullableIntReadsNumbersAndIntegerTexts) {
    const IntCase cases[] = {
        {"null", std::nullopt},
        {"12", 12},
        {"\"12\"", 12},
        {"\" -7 \"", -7},
        {"\"+3\"", 3},
        {"\"12.5\"", std::nullopt},
        {"\"\"", std::nullopt},
        {"\"-\"", std::nullopt},
        {"\"1 2\"", std::nullopt},
        {"\"99999999999999999999\"", std::nullopt},
        {"12.9", 12},
        {"-12.9", -12},
        {"9223372036854775807", INT64_MAX},
    };
    for (const IntCase& c : cases) {
        EXPECT_EQ(wire::nullableInt(Json::parse(c.json)), c.expected) << c.json;
    }
}

TEST(SolutionWire, RefusalsNameTheValueInItsTextForm) {
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[] { wire::nullableInt(Json(true)); }, "Unsupported integer value: true"},
        {[] { wire::nullableInt(Json::parse("[1,2]")); }, "Unsupported integer value: [1, 2]"},
        {[] { wire::nullableInt(Json::parse("1e300")); }, "Unsupported integer value: 1e+300"},
        {[] { wire::nullableInt(Json::parse("18446744073709551615")); },
         "Unsupported integer value: 18446744073709551615"},
        {[] { wire::nullableDouble(Json(false)); }, "Unsupported number value: false"},
        {[] { wire::map(Json::array()); }, "Expected a map: []"},
        {[] { wire::map(Json("a")); }, "Expected a map: a"},
        {[] { wire::stringList(Json::parse("{\"a\":1}")); }, "Expected a list: {a: 1}"},
        {[] { wire::dateTimeFromJson(Json("")); }, "Unsupported date-time value: "},
        {[] { wire::dateTimeFromJson(Json(true)); }, "Unsupported date-time value: true"},
        {[] { wire::dateTimeFromJson(Json::parse("1e30")); }, "Unsupported date-time value: 1e+30"},
        {[] { wire::dateTimeFromJson(Json("yesterday")); }, "Invalid date-time: yesterday"},
        {[] { wire::doubleMap(Json::parse("{\"a\":[]}")); }, "Unsupported number value: []"},
    };
    for (const auto& [read, message] : cases) EXPECT_EQ(refusal(read), message);
}

TEST(SolutionWire, NullableDoubleReadsFiniteNumbersOnly) {
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"null", std::nullopt},
        {"1.5", 1.5},
        {"3", 3.0},
        {"\"2.5e2\"", 250.0},
        {"\" 4 \"", 4.0},
        {"\"abc\"", std::nullopt},
        {"\"NaN\"", std::nullopt},
        {"\"Infinity\"", std::nullopt},
        {"\"1e999\"", std::nullopt},
    };
    for (const auto& [json, expected] : cases) {
        EXPECT_EQ(wire::nullableDouble(Json::parse(json)), expected) << json;
    }
}

TEST(SolutionWire, MapsAndListsKeepOrderAndTextForms) {
    EXPECT_EQ(wire::map(Json()), Json::object());
    const Json keyed = Json::parse(R"({"1":"a","b":2})");
    EXPECT_EQ(wire::map(keyed), keyed);
    EXPECT_EQ(wire::stringList(Json::parse(R"([1,null,"x",true])")),
              QStringList({"1", "null", "x", "true"}));
    EXPECT_TRUE(wire::stringList(Json()).isEmpty());
    const solution::NumberMap numbers = wire::doubleMap(Json::parse(R"({"z":null,"y":"x","a":2})"));
    const solution::NumberMap expected{{"z", 0.0}, {"y", 0.0}, {"a", 2.0}};
    EXPECT_EQ(numbers, expected);
    EXPECT_EQ(wire::doubleMapToJson(numbers).dump(), R"({"z":0.0,"y":0.0,"a":2.0})");
}

TEST(SolutionWire, TimesAreUtcUnderEveryLocalZone) {
    for (const char* zone : {"UTC", "Asia/Shanghai"}) {
        testing_support::LocalTimeZone tz(zone);
        const auto epoch = wire::dateTimeFromJson(Json(0));
        ASSERT_TRUE(epoch);
        EXPECT_EQ(wire::dateTimeToJson(epoch), "1970-01-01T00:00:00.000Z") << zone;
        EXPECT_EQ(wire::dateTimeToJson(wire::dateTimeFromJson(Json(1700000000123.9))),
                  "2023-11-14T22:13:20.123Z")
            << zone;
        EXPECT_EQ(wire::dateTimeToJson(wire::dateTimeFromJson(Json("2024-03-01T08:30:00+08:00"))),
                  "2024-03-01T00:30:00.000Z")
            << zone;
        EXPECT_EQ(wire::dateTimeToJson(wire::dateTimeFromJson(Json("2024-03-01T08:30:00.123456Z"))),
                  "2024-03-01T08:30:00.123Z")
            << zone;
        // No zone: the machine's local time.
        const QDateTime local(QDate(2024, 3, 1), QTime(8, 30), Qt::LocalTime);
        EXPECT_EQ(wire::dateTimeFromJson(Json("2024-03-01T08:30:00")), local.toUTC()) << zone;
        EXPECT_EQ(wire::dateTimeFromJson(Json("2024-03-01T08:30:00"))->timeSpec(), Qt::UTC);
        EXPECT_EQ(wire::dateTimeToJson(std::nullopt), Json());
    }
}

TEST(SolutionWire, FromWireIsExactAndNeverFails) {
    using solution::ExecutionSessionStatus;
    using solution::fromWire;
    EXPECT_EQ(fromWire<ExecutionSessionStatus>(std::optional<QString>("in_progress")),
              ExecutionSessionStatus::inProgress);
    EXPECT_EQ(fromWire<ExecutionSessionStatus>(std::optional<QString>("IN_PROGRESS")),
              ExecutionSessionStatus::unknown);
    EXPECT_EQ(fromWire<ExecutionSessionStatus>(std::optional<QString>(" pending")),
              ExecutionSessionStatus::unknown);
    EXPECT_EQ(fromWire<ExecutionSessionStatus>(std::nullopt), ExecutionSessionStatus::unknown);
    EXPECT_EQ(solution::toWire(ExecutionSessionStatus::inProgress), "in_progress");
    EXPECT_EQ(solution::toWire(ExecutionSessionStatus::unknown), "unknown");
}

TEST(SolutionWire, PageInfoDefaultsWhenKeysReadAsNone) {
    const solution::SolutionPageInfo none = solution::SolutionPageInfo::fromJson(Json::object());
    EXPECT_EQ(none, (solution::SolutionPageInfo{1, 20, 0}));
    const solution::SolutionPageInfo read = solution::SolutionPageInfo::fromJson(
        Json::parse(R"({"current":"3","size":12.0,"total":"x"})"));
    EXPECT_EQ(read, (solution::SolutionPageInfo{3, 12, 0}));
    EXPECT_EQ(read.toJson().dump(), R"({"current":3,"size":12,"total":0})");
}

}  // namespace

#include "models/agent/plan/plan_layout.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include "models/agent/decode_rows.h"
#include "models/agent/plan/plan_date.h"
#include "support/print_to.h"

namespace {

using framework::Json;
using models_testing::written;
namespace m = models;

constexpr const char* kEmptyItem =
    R"({"itemId":null,"itemType":null,"title":null,"description":null,"recommendReason":null,)"
    R"("estimatedMinutes":null,"difficulty":null,"tags":null,"scheduledDate":null,)"
    R"("sourceType":null,"resourceId":null,"contentReady":null})";

TEST(PlanLayout, ReadsAndWritesEveryKeyWithNulls) {
    using P = m::PlanLayout;
    models_testing::expectRows({
        {"no keys", written<P>, "{}",
         R"({"planId":null,"title":null,"subtitle":null,"summary":null,"startDate":null,)"
         R"("endDate":null,"totalWeeks":null,"weeks":null,"stats":null})"},
        {"weeks, items and stats", written<P>,
         R"({"totalWeeks":4.0,"weeks":[{"weekIndex":1.7,"items":[{}]},{}],"stats":{}})",
         R"({"planId":null,"title":null,"subtitle":null,"summary":null,"startDate":null,)"
         R"("endDate":null,"totalWeeks":4,"weeks":[{"weekIndex":1,"weekLabel":null,)"
         R"("startDate":null,"endDate":null,"weekTheme":null,"items":[)" +
             std::string(kEmptyItem) +
             R"(]},{"weekIndex":null,"weekLabel":null,"startDate":null,"endDate":null,)"
             R"("weekTheme":null,"items":null}],"stats":{"totalAssessments":null,)"
             R"("totalInterventions":null,"fromLibraryCount":null,"aiGeneratedCount":null,)"
             R"("totalMinutes":null}})"},
        {"an item's keys", written<m::PlanItem>,
         R"({"itemType":"ASSESSMENT","estimatedMinutes":30.9,"tags":["a"],"contentReady":true,)"
         R"("scheduledDate":"2024-05-01"})",
         R"({"itemId":null,"itemType":"ASSESSMENT","title":null,"description":null,)"
         R"("recommendReason":null,"estimatedMinutes":30,"difficulty":null,"tags":["a"],)"
         R"("scheduledDate":"2024-05-01","sourceType":null,"resourceId":null,)"
         R"("contentReady":true})"},
        {"a number among the tags", written<P>, R"({"weeks":[{"items":[{"tags":["a",1]}]}]})",
         "TypeError:tags"},
        {"a week that is no object", written<P>, R"({"weeks":[3]})", "TypeError:PlanWeek"},
        {"stats that are no object", written<P>, R"({"stats":[]})", "TypeError:stats"},
        {"a text as total weeks", written<P>, R"({"totalWeeks":"4"})", "TypeError:totalWeeks"},
        {"a text as ready flag", written<m::PlanItem>, R"({"contentReady":"yes"})",
         "TypeError:contentReady"},
        {"an unparsable date still decodes", written<m::PlanWeek>, R"({"startDate":"01/05/2024"})",
         R"({"weekIndex":null,"weekLabel":null,"startDate":"01/05/2024","endDate":null,)"
         R"("weekTheme":null,"items":null})"},
    });
}

TEST(PlanLayout, EmptinessWeeksAndItemKinds) {
    const auto plan = [](const char* text) { return m::PlanLayout::fromJson(Json::parse(text)); };
    EXPECT_TRUE(plan("{}").isEmpty());
    EXPECT_TRUE(plan("{}").planWeeks().isEmpty());
    EXPECT_TRUE(plan(R"({"weeks":[]})").isEmpty());
    EXPECT_TRUE(plan(R"({"weeks":[{}]})").isNotEmpty());
    EXPECT_TRUE(plan(R"({"weeks":[{}]})").planWeeks().front().planItems().isEmpty());
    EXPECT_FALSE(plan("{}").stats);

    const auto item = [](const char* type) {
        m::PlanItem i;
        if (type) i.itemType = QString::fromUtf8(type);
        return std::pair(i.isAssessment(), i.isIntervention());
    };
    EXPECT_EQ(item("ASSESSMENT"), std::pair(true, false));
    EXPECT_EQ(item("INTERVENTION"), std::pair(false, true));
    EXPECT_EQ(item("intervention"), std::pair(false, false));
    EXPECT_EQ(item(nullptr), std::pair(false, false));
}

TEST(PlanStats, TotalHoursLabel) {
    const std::vector<std::pair<std::optional<qint64>, const char*>> cases = {
        {std::nullopt, "0 分钟"}, {45, "45 分钟"},        {59, "59 分钟"}, {60, "1 小时"},
        {61, "1 小时 1 分钟"},    {90, "1 小时 30 分钟"}, {120, "2 小时"},
    };
    for (const auto& [minutes, label] : cases) {
        m::PlanStats stats;
        stats.totalMinutes = minutes;
        EXPECT_EQ(stats.totalHoursLabel(), QString::fromUtf8(label));
    }
}

TEST(PlanDates, ParseTheIsoFormsAndRefuseTheRest) {
    const QDate may1(2024, 5, 1);
    struct Case {
        const char* text;
        std::optional<QDateTime> expected;
    };
    const std::vector<Case> cases = {
        {"2024-05-01", QDateTime(may1, QTime(0, 0), Qt::LocalTime)},
        {"2024-05-01T10:30", QDateTime(may1, QTime(10, 30), Qt::LocalTime)},
        {"2024-05-01 10:30:15", QDateTime(may1, QTime(10, 30, 15), Qt::LocalTime)},
        {"2024-05-01T10:30:15.123456", QDateTime(may1, QTime(10, 30, 15, 123), Qt::LocalTime)},
        {"2024-05-01T10:30:15.5", QDateTime(may1, QTime(10, 30, 15, 500), Qt::LocalTime)},
        {"2024-05-01T10:30:15Z", QDateTime(may1, QTime(10, 30, 15), QTimeZone::utc())},
        {"2024-05-01T10:30:15.25Z", QDateTime(may1, QTime(10, 30, 15, 250), QTimeZone::utc())},
        {"2024-05-01T10:30+08:00", QDateTime(may1, QTime(2, 30), QTimeZone::utc())},
        {"2024-05-01 10:30-0130", QDateTime(may1, QTime(12, 0), QTimeZone::utc())},
        {"01/05/2024", std::nullopt},
        {"2024-5-1", std::nullopt},
        {"2024-02-30", std::nullopt},
        {"2024-05-01T25:00", std::nullopt},
        {"2024-05-01T10:30+08:00 ", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = m::parsePlanDate(QString::fromUtf8(c.text));
        ASSERT_EQ(parsed.has_value(), c.expected.has_value());
        if (!parsed) continue;
        EXPECT_EQ(*parsed, *c.expected) << parsed->toString(Qt::ISODateWithMs).toStdString();
        EXPECT_EQ(parsed->timeSpec() == Qt::LocalTime, c.expected->timeSpec() == Qt::LocalTime);
    }
    EXPECT_FALSE(m::parsePlanDate(std::nullopt));

    m::PlanItem item;
    item.scheduledDate = QStringLiteral("2024-05-01");
    EXPECT_EQ(item.scheduledDateTime(), QDateTime(may1, QTime(0, 0), Qt::LocalTime));
    m::PlanLayout plan;
    plan.startDate = QStringLiteral("1.5.2024");
    EXPECT_FALSE(plan.startDateTime());
}

}  // namespace

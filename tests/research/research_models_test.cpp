#include <gtest/gtest.h>

#include <QDateTime>
#include <string>
#include <vector>

#include "framework/core/json/json.h"
#include "research/models/research_member.h"
#include "research/models/research_project_detail.h"
#include "research/models/task_rule_config.h"
#include "research/models/task_schedule.h"
#include "support/local_time_zone.h"
#include "support/print_to.h"

namespace {

using framework::Json;
using research::TaskSchedule;

std::vector<std::string> keysOf(const Json& j) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : j.items()) keys.push_back(key);
    return keys;
}

Json minimalGroup() {
    return Json::parse(R"({"id":7,"userId":3,"name":"A","scope":1,"type":3,"status":0,
        "projectId":9,"subjectNavId":11,"researchNavId":12,"selected":true})");
}

Json minimalSchedule() {
    Json j = Json::object();
    for (const char* key : {"id",           "userId",       "projectId",       "groupId",
                            "jsonId",       "flowType",     "nodeId",          "type",
                            "productLine",  "status",       "activeStartTime", "activeEndTime",
                            "intervalTime", "planStartDay", "planEndDay",      "total",
                            "startTime",    "endTime",      "pushEnable",      "resetTime",
                            "createTime",   "updateTime"}) {
        j[key] = 2;
    }
    j["ruleConfig"] = "{}";
    return j;
}

TEST(ResearchProjectDetailRecord, ReadsGroupsInOrderAndFailsWithABadGroup) {
    Json j = Json::parse(R"({"id":1,"name":"P","description":"","startTime":1,"endTime":2})");
    j["researchGroup"] = Json::array({minimalGroup(), minimalGroup()});
    j["researchGroup"][1]["id"] = 8;
    const auto p = research::ResearchProjectDetail::fromJson(j);
    ASSERT_EQ(p.researchGroup.size(), 2);
    EXPECT_EQ(p.researchGroup[1].id, 8);
    EXPECT_FALSE(p.dutyMode.has_value());
    const Json out = p.toJson();
    EXPECT_EQ(keysOf(out), (std::vector<std::string>{"id", "name", "description", "dutyMode",
                                                     "researchGroup", "startTime", "endTime"}));
    EXPECT_TRUE(out["researchGroup"][0].is_object());
    EXPECT_EQ(research::ResearchProjectDetail::fromJson(out), p);

    j["researchGroup"][1].erase("selected");
    EXPECT_THROW(research::ResearchProjectDetail::fromJson(j), framework::JsonTypeError);
}

TEST(ResearchMemberRecord, RequiresTheAccountKeys) {
    const Json j = Json::parse(R"({"id":1,"userId":2,"projectId":3,"userName":"u","phone":"138"})");
    const auto m = research::ResearchMember::fromJson(j);
    EXPECT_EQ(keysOf(m.toJson()), (std::vector<std::string>{"id", "userId", "projectId", "userName",
                                                            "phone", "createTime", "updateTime"}));
    Json withoutPhone = j;
    withoutPhone.erase("phone");
    EXPECT_THROW(research::ResearchMember::fromJson(withoutPhone), framework::JsonTypeError);
}

TEST(ResearchMemberRecord, AnUnknownJoinTimeReadsAsASlash) {
    research::ResearchMember m;
    struct Case {
        std::optional<qint64> createTime;
        QString shown;
    };
    const qint64 noon = QDateTime(QDate(2026, 1, 5), QTime(12, 30)).toMSecsSinceEpoch();
    const Case cases[] = {{std::nullopt, QStringLiteral("/")},
                          {0, QStringLiteral("/")},
                          {-5, QStringLiteral("/")},
                          {noon, QStringLiteral("2026-01-05 12:30")}};
    for (const Case& c : cases) {
        m.createTime = c.createTime;
        EXPECT_EQ(m.createTimeStr(), c.shown) << c.createTime.value_or(-1);
    }
}

TEST(TaskScheduleRecord, DefaultsTheOptionalKeysAndKeepsItsOrder) {
    const TaskSchedule s = TaskSchedule::fromJson(minimalSchedule());
    EXPECT_EQ(s.timeType, 1);
    EXPECT_EQ(s.executeType, 1);
    EXPECT_EQ(s.resetIntervalTime, 1);
    EXPECT_EQ(s.resetIntervalUnit, 1);
    EXPECT_TRUE(s.valid);
    EXPECT_FALSE(s.userSubject.has_value());

    const Json out = s.toJson();
    EXPECT_EQ(keysOf(out), (std::vector<std::string>{"id",
                                                     "userId",
                                                     "projectId",
                                                     "groupId",
                                                     "jsonId",
                                                     "flowType",
                                                     "nodeId",
                                                     "ruleConfig",
                                                     "type",
                                                     "productLine",
                                                     "status",
                                                     "timeType",
                                                     "executeType",
                                                     "activeStartTime",
                                                     "activeEndTime",
                                                     "intervalTime",
                                                     "planStartDay",
                                                     "planEndDay",
                                                     "total",
                                                     "startTime",
                                                     "endTime",
                                                     "pushEnable",
                                                     "resetTime",
                                                     "createTime",
                                                     "updateTime",
                                                     "resetIntervalTime",
                                                     "resetIntervalUnit",
                                                     "userSubject",
                                                     "valid"}));
    EXPECT_EQ(TaskSchedule::fromJson(out), s);

    Json withoutRule = minimalSchedule();
    withoutRule.erase("ruleConfig");
    EXPECT_THROW(TaskSchedule::fromJson(withoutRule), framework::JsonTypeError);
    Json badSubject = minimalSchedule();
    badSubject["userSubject"] = Json::parse(R"({"id":1})");
    EXPECT_THROW(TaskSchedule::fromJson(badSubject), framework::JsonTypeError);
}

TEST(TaskScheduleRecord, ShowsItsUpdateTimeLocally) {
    testing_support::LocalTimeZone zone("Asia/Shanghai");
    Json j = minimalSchedule();
    j["updateTime"] = 1'700'000'000'000LL;
    EXPECT_EQ(TaskSchedule::fromJson(j).updateTimeStr(), "2023-11-15 06:13");
}

TEST(TaskRuleConfigRecord, ReadsAnEmptyRuleAsDefaultsAndTruncatesTimes) {
    const auto empty = research::TaskRuleConfig::fromJson(Json::object());
    EXPECT_EQ(empty, research::TaskRuleConfig{});
    EXPECT_EQ(empty.timeType, 1);
    EXPECT_EQ(empty.total, 1);
    EXPECT_EQ(empty.aliveTime, 0);
    const auto times =
        research::TaskRuleConfig::fromJson(Json::parse(R"({"staticTimes":[3600000.7,5]})"));
    EXPECT_EQ(times.staticTimes, (QList<qint64>{3600000, 5}));
    EXPECT_THROW(research::TaskRuleConfig::fromJson(Json::parse(R"({"staticTimes":["1"]})")),
                 framework::JsonTypeError);
}

TEST(TaskScheduleQueryResRecord, LeavesAbsentSidesEmpty) {
    const auto none =
        research::TaskScheduleQueryRes::fromJson(Json::parse(R"({"taskConfig":null})"));
    EXPECT_FALSE(none.taskConfig.has_value());
    EXPECT_FALSE(none.pushConfig.has_value());
    EXPECT_EQ(keysOf(none.toJson()), (std::vector<std::string>{"taskConfig", "pushConfig"}));

    Json j = Json::object();
    j["pushConfig"] = minimalSchedule();
    const auto one = research::TaskScheduleQueryRes::fromJson(j);
    ASSERT_TRUE(one.pushConfig.has_value());
    EXPECT_EQ(research::TaskScheduleQueryRes::fromJson(one.toJson()), one);
}

}  // namespace

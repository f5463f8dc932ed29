#include "models/research/research_group.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <string>
#include <vector>

#include "framework/core/json/json.h"
#include "models/json_literal.h"
#include "support/local_time_zone.h"
#include "support/print_to.h"

namespace {

using framework::Json;
using framework::json::parse;
using models::ResearchGroup;
using models_test::keysOf;

Json minimalGroup() {
    return Json::parse(R"({"id":7,"userId":3,"name":"A","scope":1,"type":3,"status":0,
        "projectId":9,"subjectNavId":11,"researchNavId":12,"selected":true})");
}

TEST(ResearchGroupRecord, FillsDefaultsAndWritesEveryKeyInOrder) {
    Json j = minimalGroup();
    j["phases"] = nullptr;  // null reads like an absent key
    const ResearchGroup g = ResearchGroup::fromJson(j);
    EXPECT_EQ(g.phases, "0W");
    EXPECT_EQ(g.showHealthy, 1);
    EXPECT_EQ(g.pushWithMsg, 0);
    EXPECT_FALSE(g.autoNum);
    EXPECT_TRUE(g.subjectTags.isEmpty());
    EXPECT_TRUE(g.researchTags.isEmpty());
    EXPECT_FALSE(g.description.has_value());

    const Json out = g.toJson();
    EXPECT_EQ(
        keysOf(out),
        (QStringList{"id",          "userId",      "name",        "description",  "scope",
                     "type",        "status",      "projectId",   "subjectNavId", "researchNavId",
                     "showHealthy", "pushWithMsg", "startTime",   "endTime",      "createTime",
                     "updateTime",  "selected",    "subjectTags", "researchTags", "numPrefix",
                     "autoNum",     "phases"}));
    EXPECT_TRUE(out["description"].is_null());
    EXPECT_EQ(ResearchGroup::fromJson(out), g);
}

TEST(ResearchGroupRecord, TheTextFormNamesTheLoggedFieldsInOrder) {
    ResearchGroup g = ResearchGroup::fromJson(minimalGroup());
    g.startTime = 1700000000000;
    g.subjectTags = QStringLiteral("失眠,焦虑");
    EXPECT_EQ(g.toString(),
              "ResearchGroup{id: 7, userId: 3, name: A, description: null, scope: 1, type: 3, "
              "status: 0, projectId: 9, subjectNavId: 11, researchNavId: 12, showHealthy: 1, "
              "startTime: 1700000000000, endTime: null, createTime: null, updateTime: null, "
              "selected: true, subjectTags: 失眠,焦虑, researchTags: }");
}

TEST(ResearchGroupRecord, RejectsMissingOrMistypedRequiredKeys) {
    for (const auto& [key, value] : std::vector<std::pair<std::string, Json>>{
             {"selected", Json()},                 // null
             {"selected", Json("true")},           // text
             {"id", Json("7")},                    // number as text
             {"phases", Json(3)},                  // optional key of the wrong kind
             {"researchNavId", Json::array()}}) {  // wrong kind
        Json j = minimalGroup();
        j[key] = value;
        EXPECT_THROW(ResearchGroup::fromJson(j), framework::JsonTypeError) << key << value.dump();
    }
    Json withoutSelected = minimalGroup();
    withoutSelected.erase("selected");
    EXPECT_THROW(ResearchGroup::fromJson(withoutSelected), framework::JsonTypeError);
}

TEST(ResearchGroupRecord, TruncatesNumbersAndShowsLocalDates) {
    testing_support::LocalTimeZone zone("Asia/Shanghai");
    Json j = minimalGroup();
    j["id"] = 12.9;
    j["startTime"] = 0;
    j["endTime"] = 1'700'000'000'000LL;
    const ResearchGroup g = ResearchGroup::fromJson(j);
    EXPECT_EQ(g.id, 12);
    EXPECT_EQ(g.startTimeStr(), "/");
    EXPECT_EQ(g.endTimeStr(), "23年11月15日");
    EXPECT_EQ(ResearchGroup::fromJson(minimalGroup()).startTimeStr(), "/") << "absent time";
}

Json subjectClientGroup() {
    return parse(QStringLiteral(
        R"({"id":7,"userId":1,"name":"干预组","scope":0,"type":1,"status":1,"projectId":3,)"
        R"("subjectNavId":0,"researchNavId":2,"selected":false})"));
}

TEST(ResearchGroupRecord, DateTextsAndTextForm) {
    models::ResearchGroup g = models::ResearchGroup::fromJson(subjectClientGroup());
    for (const std::optional<qint64>& t :
         {std::optional<qint64>(), std::optional<qint64>(0), std::optional<qint64>(-5)}) {
        g.startTime = t;
        EXPECT_EQ(g.startTimeStr(), "/");
    }
    g.startTime = QDateTime(QDate(2025, 1, 1), QTime(0, 0)).toMSecsSinceEpoch();
    EXPECT_EQ(g.startTimeStr(), "25年01月01日");
    EXPECT_EQ(g.endTimeStr(), "/");

    g.name = QStringLiteral("组%1");
    EXPECT_EQ(
        g.toString(),
        QStringLiteral("ResearchGroup{id: 7, userId: 1, name: 组%1, description: null, scope: 0, "
                       "type: 1, status: 1, projectId: 3, subjectNavId: 0, researchNavId: 2, "
                       "showHealthy: 1, startTime: ") +
            QString::number(*g.startTime) +
            QStringLiteral(", endTime: null, createTime: null, updateTime: null, "
                           "selected: false, subjectTags: , researchTags: }"));
}

}  // namespace

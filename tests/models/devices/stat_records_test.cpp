#include "models/devices/stat_records.h"

#include <gtest/gtest.h>

#include "framework/core/json/json.h"
#include "framework/theme/theme_tokens.h"
#include "models/json_literal.h"
#include "models/studio/studio_insight.h"
#include "support/print_to.h"

namespace {

using framework::Json;
using models_test::j;

const framework::KitColors kit;

TEST(StatRecordsTest, AFiguresOnlyObjectReadsWithTheHeaderDefaultsAndWritesEveryKey) {
    const models::StatBloodOxygen s =
        models::StatBloodOxygen::fromJson(j(R"({"minBloodOxygen": 92.8, "maxBloodOxygen": 99})"));
    EXPECT_EQ(s.minBloodOxygen, 92);
    EXPECT_EQ(s.id, 0);
    EXPECT_EQ(s.type, 0);
    EXPECT_EQ(s.tableName, "unknown");
    EXPECT_FALSE(s.startTime);
    EXPECT_EQ(s.label(), "92~99%");
    EXPECT_EQ(framework::json::dump(s.toJson()),
              R"({"id":0,"text":"","createTime":0,"type":0,"title":"","tableName":"unknown",)"
              R"("dateTime":0,"recordTime":"","startTime":null,"endTime":null,)"
              R"("minBloodOxygen":92,"maxBloodOxygen":99,"detail":""})");
    EXPECT_EQ(models::StatBloodOxygen::fromJson(s.toJson()), s);

    const models::StatHrv hrv = models::StatHrv::fromJson(
        j(R"({"id": 4, "tableName": "stat_hrv", "startTime": 10, "hrv": 45, "minHrv": 21,
              "maxHrv": 80, "detail": "d"})"));
    EXPECT_EQ(hrv.label(), "21~80/45");
    EXPECT_EQ(models::StatHrv::fromJson(hrv.toJson()), hrv);

    const models::StatStress stress =
        models::StatStress::fromJson(j(R"({"stress": 33, "minStress": 12, "maxStress": 70})"));
    EXPECT_EQ(stress.label(), "12~70/33") << "the day's value last";
    EXPECT_TRUE(framework::json::dump(stress.toJson())
                    .endsWith(R"("stress":33,"minStress":12,"maxStress":70,"detail":""})"));
}

TEST(StatRecordsTest, AMissingFigureOrAHeaderOfAnotherKindFails) {
    for (const char* text :
         {R"({"minHeartRate": 40})", R"({"minHeartRate": 40, "maxHeartRate": null})",
          R"({"minHeartRate": 40, "maxHeartRate": "90"})",
          R"({"minHeartRate": 40, "maxHeartRate": 90, "id": "1"})",
          R"({"minHeartRate": 40, "maxHeartRate": 90, "title": 3})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(models::StatHeart::fromJson(j(text)), framework::JsonTypeError);
    }
}

TEST(StatRecordsTest, ColoursFollowTheThresholds) {
    auto oxygen = [](qint64 lo, qint64 hi) {
        models::StatBloodOxygen s;
        s.minBloodOxygen = lo;
        s.maxBloodOxygen = hi;
        return s.color();
    };
    auto heart = [](qint64 lo, qint64 hi) {
        models::StatHeart s;
        s.minHeartRate = lo;
        s.maxHeartRate = hi;
        return s.color();
    };
    auto hrv = [](qint64 lo) {
        models::StatHrv s;
        s.minHrv = lo;
        return s.color();
    };
    auto stress = [](qint64 lo, qint64 hi) {
        models::StatStress s;
        s.minStress = lo;
        s.maxStress = hi;
        return s.color();
    };
    auto steps = [](qint64 total) {
        models::StatStepDetail s;
        s.totalStep = total;
        return s.color();
    };
    const struct {
        const char* name;
        QColor actual;
        QColor expected;
    } cases[] = {
        {"spo2 89/100", oxygen(89, 100), kit.red},
        {"spo2 90/94", oxygen(90, 94), kit.orange},
        {"spo2 90/95", oxygen(90, 95), kit.green},
        {"heart 39/100", heart(39, 100), kit.red},
        {"heart 40/139", heart(40, 139), kit.green},
        {"heart 40/140", heart(40, 140), kit.orange},
        {"heart 40/160", heart(40, 160), kit.red},
        {"hrv 14", hrv(14), kit.red},
        {"hrv 15", hrv(15), kit.orange},
        {"hrv 19", hrv(19), kit.orange},
        {"hrv 20", hrv(20), kit.green},
        {"steps 999", steps(999), kit.red},
        {"steps 1000", steps(1000), kit.orange},
        {"steps 2500", steps(2500), kit.green},
        {"stress 0/100", stress(0, 100), kit.green},
        {"stress 99/99", stress(99, 99), kit.green},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST(StatRecordsTest, SleepCountsEveryStageIncludingAwake) {
    const struct {
        qint64 total;
        QColor color;
        const char* label;
    } cases[] = {{0, kit.red, "0h 0m"},      {299, kit.red, "4h 59m"},
                 {300, kit.orange, "5h 0m"}, {389, kit.orange, "6h 29m"},
                 {390, kit.green, "6h 30m"}, {452, kit.green, "7h 32m"},
                 {599, kit.green, "9h 59m"}, {600, kit.red, "10h 0m"}};
    for (const auto& c : cases) {
        models::StatSleep s;
        s.deepSleep = c.total / 4;
        s.lightSleep = c.total / 4;
        s.rapidEyeMove = c.total / 4;
        s.awake = c.total - 3 * (c.total / 4);
        EXPECT_EQ(s.color(), c.color) << c.total;
        EXPECT_EQ(s.label(), c.label) << c.total;
    }
    EXPECT_EQ(models::StatStepDetail::fromJson(j(R"({"totalStep": 8021})")).label(), "8021步");
}

TEST(StudioInsightTest, ReadsWithDefaultsAndWritesItsKeysInOrder) {
    const models::StudioInsight empty =
        models::StudioInsight::fromJson(j(R"({"userId": 5, "updateTime": 9})"));
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.content(), "暂无内容");
    EXPECT_EQ(empty.label(), "AI 洞察");
    EXPECT_EQ(empty.tableName, "unknown");
    EXPECT_EQ(empty.twinId, -1);

    const models::StudioInsight full = models::StudioInsight::fromJson(
        j(R"({"id": 3, "userId": 5, "updateTime": 9, "output": "", "input": "q", "agentId": 2,
              "userInfo": {"userId": 5, "type": 0, "status": 1}})"));
    EXPECT_EQ(full.content(), "暂无内容") << "an empty output";
    const Json written = full.toJson();
    QStringList keys;
    for (const auto& [key, value] : written.items()) keys.append(QString::fromStdString(key));
    EXPECT_EQ(keys.join(u','),
              "id,text,createTime,title,jsonId,flowType,img,userId,startTime,endTime,product,"
              "agentId,triggerId,input,output,message,updateTime,userInfo");
    EXPECT_EQ(models::StudioInsight::fromJson(full.toJson()), full);
    EXPECT_THROW(models::StudioInsight::fromJson(j(R"({"userId": 5})")), framework::JsonTypeError);
    EXPECT_THROW(
        models::StudioInsight::fromJson(j(R"({"userId": 5, "updateTime": 1, "output": 3})")),
        framework::JsonTypeError);
}

}  // namespace

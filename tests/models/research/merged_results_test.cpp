#include "models/research/merged_results.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include "framework/core/clock.h"
#include "framework/core/json/json.h"
#include "models/json_literal.h"
#include "support/local_time_zone.h"
#include "support/print_to.h"

namespace {

using framework::Json;

qint64 localMs(const char* localTime) {
    return QDateTime::fromString(QString::fromUtf8(localTime), Qt::ISODate).toMSecsSinceEpoch();
}

models::UserSummary mergeSummary(qint64 id, qint64 createTime, const char* text, qint64 jsonId = 1,
                                 int items = 0) {
    models::UserSummary s;
    s.id = id;
    s.createTime = createTime;
    s.text = QString::fromUtf8(text);
    s.jsonId = jsonId;
    QStringList parts;
    for (int i = 0; i < items; ++i)
        parts << QStringLiteral(R"({"nodeId":%1,"icon":"i","key":"k"})").arg(i);
    s.summary = u'[' + parts.join(u',') + u']';
    return s;
}

models::UserQuiz mergeQuiz(qint64 id, qint64 createTime) {
    models::UserQuiz q;
    q.id = id;
    q.createTime = createTime;
    return q;
}

QList<qint64> mergedIds(const models::UserDataList& list) {
    QList<qint64> ids;
    for (const auto& row : list) ids.append(row->id);
    return ids;
}

TEST(UserTaskMergeDataRecord, DropsASummaryTextRepeatedOnTheSameDay) {
    testing_support::LocalTimeZone zone("Asia/Shanghai");
    models::UserTaskMergeData data;
    data.userQuizList = {mergeQuiz(1, localMs("2024-03-03T12:00:00"))};
    data.userSummaryList = {
        mergeSummary(10, localMs("2024-03-03T09:00:00"), "same"),
        mergeSummary(11, localMs("2024-03-03T10:00:00"), "same"),   // same day, same text: dropped
        mergeSummary(12, localMs("2024-03-03T11:00:00"), "other"),  // another text that day
        mergeSummary(13, localMs("2024-03-04T08:00:00"), "same"),   // another day
        mergeSummary(14, localMs("2023-03-03T08:00:00"),
                     "same"),  // 3 March of another year: same day
        mergeSummary(15, 0, "zero"),
        mergeSummary(16, 0, "zero"),  // both on the day "/"
        // Local days, not UTC ones: both fall on 4 March 15:30 and 16:30 UTC.
        mergeSummary(17, localMs("2024-03-05T00:30:00"), "late"),
        mergeSummary(18, localMs("2024-03-04T23:30:00"), "late"),
    };
    EXPECT_EQ(mergedIds(data.list()), (QList<qint64>{15, 10, 12, 1, 13, 18, 17}));
}

TEST(UserTaskMergeDataRecord, CachesANonEmptyListUntilClean) {
    models::UserTaskMergeData data;
    data.userTaskList = {framework::UserTask()};
    EXPECT_TRUE(data.isEmpty()) << "tasks do not count";
    EXPECT_TRUE(data.list().isEmpty());
    data.userQuizList = {mergeQuiz(1, 5)};
    EXPECT_FALSE(data.isEmpty());
    EXPECT_TRUE(data.isNotEmpty());
    const models::UserDataList& first = data.list();
    ASSERT_EQ(first.size(), 1);
    data.userQuizList.append(mergeQuiz(2, 6));
    EXPECT_EQ(&data.list(), &first);
    EXPECT_EQ(mergedIds(data.list()), (QList<qint64>{1})) << "the cache ignores later changes";
    data.clean();
    EXPECT_EQ(mergedIds(data.list()), (QList<qint64>{1, 2}));
}

TEST(UserTaskMergeDataRecord, RichestSummaryPrefersTheLastOnATie) {
    models::UserTaskMergeData data;
    data.userSummaryList = {mergeSummary(1, 1, "a", 7, 2), mergeSummary(2, 2, "b", 7, 3),
                            mergeSummary(3, 3, "c", 7, 3), mergeSummary(4, 4, "d", 8, 9)};
    ASSERT_TRUE(data.queryMaxSummary(7));
    EXPECT_EQ(data.queryMaxSummary(7)->id, 3);
    EXPECT_EQ(data.queryMaxSummary(8)->id, 4);
    EXPECT_FALSE(data.queryMaxSummary(9));
}

TEST(UserTaskMergeDataRecord, ReadsIntegerKeyedMapsAndWritesThemBack) {
    const Json j = models_test::j(
        R"({"userTaskList":[],"userQuizList":[{"id":1,"userId":2}],"userSummaryList":[],)"
        R"("questionMaps":{"12":[]},"dimMaps":{"-3":[]}})");
    const models::UserTaskMergeData data = models::UserTaskMergeData::fromJson(j);
    EXPECT_EQ(data.questionMaps.keys(), (QList<qint64>{12}));
    EXPECT_EQ(data.dimMaps.keys(), (QList<qint64>{-3}));
    const Json out = data.toJson();
    EXPECT_EQ(out["questionMaps"], models_test::j(R"({"12":[]})"));
    EXPECT_EQ(std::next(out.begin(), 3).key(), "questionMaps");
    EXPECT_EQ(models::UserTaskMergeData::fromJson(out).toJson(), out);

    for (const char* bad : {R"({"x":[]})", R"({"1":{}})", R"({"1":[3]})", R"([])"}) {
        SCOPED_TRACE(bad);
        Json wrong = j;
        wrong["questionMaps"] = models_test::j(bad);
        EXPECT_THROW(models::UserTaskMergeData::fromJson(wrong), framework::JsonTypeError);
    }
    for (const char* key :
         {"userTaskList", "userQuizList", "userSummaryList", "questionMaps", "dimMaps"}) {
        SCOPED_TRACE(key);
        Json missing = j;
        missing.erase(key);
        EXPECT_THROW(models::UserTaskMergeData::fromJson(missing), framework::JsonTypeError);
    }
}

TEST(UserDetailMergeRecord, CombinesAllThreeListsOldestFirst) {
    const Json j = models_test::j(
        R"({"userQuizList":[{"id":1,"userId":2,"createTime":30}],)"
        R"("userSummaryList":[{"id":2,"userId":2,"createTime":10}],)"
        R"("statRecognizeList":[{"id":3,"userId":2,"chatId":4,"keyword":"k","level":1,)"
        R"("text":"t","createTime":20}]})");
    const models::UserDetailMerge day = models::UserDetailMerge::fromJson(j);
    EXPECT_EQ(mergedIds(day.list()), (QList<qint64>{2, 3, 1}));
    EXPECT_TRUE(day.isNotEmpty());
    EXPECT_EQ(models::UserDetailMerge::fromJson(day.toJson()), day);
    EXPECT_TRUE(models::UserDetailMerge().isEmpty());
    Json missing = j;
    missing.erase("statRecognizeList");
    EXPECT_THROW(models::UserDetailMerge::fromJson(missing), framework::JsonTypeError);
}

class UserMergeStatTest : public ::testing::Test {
protected:
    void SetUp() override { framework::Clock::setFixed(QDateTime::fromMSecsSinceEpoch(kNow)); }
    void TearDown() override { framework::Clock::setFixed(std::nullopt); }
    static constexpr qint64 kNow = 1'800'000'000'000;
    testing_support::LocalTimeZone zone_{"Asia/Shanghai"};
};

TEST_F(UserMergeStatTest, FiguresOfHeartRateOxygenStepsAndSleep) {
    models::DeviceMergeDetailData data;
    data.heartRateList = {{1, localMs("2024-03-05T10:00:00"), 60},
                          {1, localMs("2024-03-06T10:00:00"), 61}};
    data.spo2List = {{1, localMs("2024-03-04T10:00:00"), 97},
                     {1, localMs("2024-03-05T10:00:00"), 95}};
    data.totalStepList = {{1, localMs("2024-03-05T10:00:00"), 1000},
                          {1, localMs("2024-03-07T10:00:00"), 3001}};
    models::DwdDeviceSleepData night, nap, broken, blank;
    night.recordTime = localMs("2024-03-05T01:00:00");
    night.arraySleepQuality = "1,1,2,3,5";
    nap.recordTime = localMs("2024-03-06T14:00:00");
    nap.arraySleepQuality = "2,2";
    broken.recordTime = localMs("2024-03-01T01:00:00");  // its day counts, its time does not
    broken.arraySleepQuality = "2,x";
    blank.recordTime = localMs("2024-02-01T01:00:00");
    data.sleepList = {night, nap, broken, blank};

    const models::UserMergeStat stat = models::UserMergeStat::generateStatList(data);
    EXPECT_FALSE(stat.isEmpty);
    EXPECT_EQ(stat.avgHeartRate, "61") << "60.5 goes up";
    EXPECT_EQ(stat.minHeartRate, "60");
    EXPECT_EQ(stat.maxHeartRate, "61");
    EXPECT_EQ(stat.minSpo2, "95");
    EXPECT_EQ(stat.maxSpo2, "97");
    EXPECT_EQ(stat.avgSteps, "2001");
    EXPECT_EQ(stat.maxSteps, "3001");
    // 7 minutes over 3 days of the month (the broken record's day included).
    EXPECT_EQ(stat.avgSleep, "0时2分");
    EXPECT_EQ(stat.avgDeepSleep, "0时0分");
    EXPECT_EQ(stat.startTimeString(), "2024-03-04");
    EXPECT_EQ(stat.endTimeString(), "2024-03-07");
    ASSERT_EQ(stat.statList.size(), 14);
    EXPECT_EQ(stat.statList[3], (models::UserMergeStatItem{"血糖", "", true}));
    EXPECT_EQ(stat.statList[13], (models::UserMergeStatItem{"均睡眠", "0时2分", false}));
    EXPECT_EQ(stat.toString(),
              "时间范围：2024-03-04 - 2024-03-07\n平均心率：61\n最低心率：60\n最高心率：61\n"
              "最低血氧：95\n最高血氧：97\n平均步数：2001\n最高步数：3001\n均眼动：0时0分\n"
              "均浅睡：0时1分\n均深睡：0时0分\n均睡眠：0时2分\n");
}

TEST_F(UserMergeStatTest, TwoNightsAverageTheirMinutes) {
    models::DeviceMergeDetailData data;
    models::DwdDeviceSleepData a, b;
    a.recordTime = localMs("2024-03-05T01:00:00");
    a.arraySleepQuality = "1,1,2,3,5";
    b.recordTime = localMs("2024-03-06T01:00:00");
    b.arraySleepQuality = "2,2";
    data.sleepList = {a, b};
    const models::UserMergeStat stat = models::UserMergeStat::generateStatList(data);
    EXPECT_EQ(stat.avgSleep, "0时3分");
    EXPECT_EQ(stat.avgDeepSleep, "0时1分");
    EXPECT_EQ(stat.avgLightSleep, "0时1分");
    EXPECT_EQ(stat.avgRemSleep, "0时0分");
}

TEST_F(UserMergeStatTest, NothingMeasuredKeepsThePlaceholders) {
    models::DeviceMergeDetailData data;
    models::DwdDeviceSleepData blank;
    blank.recordTime = 5;
    data.sleepList = {blank};
    data.totalStepList = QList<models::DwdDeviceTotalStepData>{};
    const models::UserMergeStat stat = models::UserMergeStat::generateStatList(data);
    EXPECT_FALSE(stat.isEmpty) << "a sleep record is data";
    EXPECT_EQ(stat.avgSleep, "--");
    EXPECT_EQ(stat.startTime, kNow);
    EXPECT_EQ(stat.endTime, -1);
    EXPECT_EQ(stat.endTimeString(), "/");

    const models::UserMergeStat none =
        models::UserMergeStat::generateStatList(models::DeviceMergeDetailData());
    EXPECT_TRUE(none.isEmpty);
    EXPECT_EQ(none.toString(), "");
    EXPECT_EQ(none.statList.size(), 14);
    EXPECT_EQ(none.statList[0].value, "--");
}

TEST(DeviceMergeDetailRecord, EmptinessIgnoresTotalStepsAndReadsServerBloodPressure) {
    const auto data = models::DeviceMergeDetailData::fromJson(models_test::j(
        R"({"totalStepList":[{"deviceId":1,"recordTime":2,"totalStep":3,"calories":0,)"
        R"("distance":0,"goal":0,"exerciseTime":0}],"bpList":null})"));
    EXPECT_TRUE(data.isEmpty());
    ASSERT_TRUE(data.totalStepList);
    EXPECT_FALSE(data.bpList);
    const auto withBp = models::DeviceMergeDetailData::fromJson(models_test::j(
        R"({"bpList":[{"deviceId":1,"recordTime":2,"systolicBp":120,"diastolicBp":80,)"
        R"("bpm":60,"flag":0}]})"));
    EXPECT_FALSE(withBp.isEmpty());
    EXPECT_EQ(withBp.bpList->at(0).systolicBP, 120);
    EXPECT_EQ(models::DeviceMergeDetailData::fromJson(withBp.toJson()), withBp);
    EXPECT_THROW(models::DeviceMergeDetailData::fromJson(models_test::j(R"({"spo2List":[1]})")),
                 framework::JsonTypeError);
}

TEST(UserMergeTableRowRecord, WritesElevenKeysWithNullForAbsentRecords) {
    models::UserMergeTableRow row;
    row.datetime = "/";
    row.spo2data = models::DwdDeviceSpo2Data{1, 2, 98};
    const Json out = row.toJson();
    ASSERT_EQ(out.size(), 11u);
    EXPECT_EQ(std::next(out.begin(), 5).key(), "spo2data");
    EXPECT_EQ(out["spo2data"]["bloodOxygen"], 98);
    EXPECT_TRUE(out["hrvData"].is_null());
    EXPECT_TRUE(out["temperatureData"].is_null());
    EXPECT_EQ(std::prev(out.end()).key(), "temperatureData");
}

}  // namespace

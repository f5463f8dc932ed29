#include <gtest/gtest.h>

#include "framework/core/clock.h"
#include "framework/core/json/json.h"
#include "models/research/subject_collect.h"
#include "models/research/task_board.h"
#include "support/print_to.h"

namespace {

using framework::Json;
using framework::json::parse;

TEST(TaskBoardRecord, DescriptionIsOptionalAndEveryOtherKeyRequired) {
    const Json j = parse(QStringLiteral(
        R"({"id":1,"groupId":2,"name":"评估","empi":"E1","code":"T01","serialNumber":"9",)"
        R"("tableId":4,"tableType":5,"type":2,"status":0,"sort":1,"createTime":10,)"
        R"("updateTime":11})"));
    const models::TaskBoard board = models::TaskBoard::fromJson(j);
    EXPECT_FALSE(board.description);
    const Json out = board.toJson();
    EXPECT_TRUE(out["description"].is_null());
    EXPECT_EQ(out.begin().key(), "id");
    EXPECT_EQ(std::next(out.begin(), 3).key(), "description");
    EXPECT_EQ(models::TaskBoard::fromJson(out), board);

    for (const char* key : {"code", "empi", "tableType", "updateTime"}) {
        Json missing = j;
        missing.erase(key);
        EXPECT_THROW(models::TaskBoard::fromJson(missing), framework::JsonTypeError) << key;
    }
}

TEST(SubjectCollectRecord, RoundTripsAndTellsPicturesFromRecordings) {
    const Json j = parse(QStringLiteral(
        R"({"id":3,"subjectId":5,"researchId":9,"name":"a.wav","url":"http://h/a.wav",)"
        R"("path":null,"jobId":"j","content":"说话","remark":null,"stat":12,"size":100,)"
        R"("type":2,"createTime":1,"updateTime":2})"));
    models::SubjectCollect c = models::SubjectCollect::fromJson(j);
    EXPECT_EQ(c.toJson(), j) << "keys in order, absent values as null";
    EXPECT_FALSE(c.isPicture());
    c.type = 7;
    EXPECT_TRUE(c.isPicture());
    c.type = 3;
    EXPECT_FALSE(c.isPicture());

    Json noUrl = j;
    noUrl.erase("url");
    EXPECT_THROW(models::SubjectCollect::fromJson(noUrl), framework::JsonTypeError);
}

TEST(SubjectCollectRecord, APlaceholderIsARecordingStampedNow) {
    const QDateTime now(QDate(2026, 3, 15), QTime(10, 0));
    framework::Clock::setFixed(now);
    const models::SubjectCollect c = models::SubjectCollect::ins(5, 9, QStringLiteral("录音"));
    framework::Clock::setFixed(std::nullopt);
    EXPECT_EQ(c.id, 0);
    EXPECT_EQ(c.subjectId, 5);
    EXPECT_EQ(c.researchId, 9);
    EXPECT_EQ(c.type, 2);
    EXPECT_TRUE(c.url.isEmpty());
    EXPECT_FALSE(c.path || c.jobId || c.content || c.remark);
    EXPECT_EQ(c.stat, 0);
    EXPECT_EQ(c.createTime, now.toMSecsSinceEpoch());
    EXPECT_EQ(c.updateTime, now.toMSecsSinceEpoch());
}

}  // namespace

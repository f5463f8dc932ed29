#include <gtest/gtest.h>

#include "framework/core/json/json.h"
#include "framework/models/user/user_message.h"
#include "models/clinical/clinical_records.h"
#include "models/json_literal.h"
#include "models/report/user_report.h"
#include "models/user/user_quiz.h"
#include "models/user/user_quiz_detail.h"
#include "models/user/user_summary.h"
#include "support/local_time_zone.h"
#include "support/print_to.h"

namespace {

using framework::Json;
using framework::json::parse;

// The required keys of the two short forms.
Json quizSimpleJson() {
    return parse(QStringLiteral(
        R"({"id":1,"userId":2,"text":"GAD-7","createTime":0,"jsonId":3,"flowType":7,)"
        R"("nodeId":4,"groupId":5,"updateTime":6})"));
}
Json summarySimpleJson() {
    return parse(QStringLiteral(R"({"id":1,"userId":2,"text":"随访","createTime":5,"jsonId":3,)"
                                R"("flowType":7,"nodeId":4,"groupId":5})"));
}

TEST(UserQuizRecord, AMinimalObjectTakesEveryDefault) {
    const models::UserQuiz q = models::UserQuiz::fromJson(models_test::j(R"({"id":1,"userId":2})"));
    EXPECT_EQ(q.jsonId, -1);
    EXPECT_EQ(q.flowType, -1);
    EXPECT_EQ(q.nodeId, -1);
    EXPECT_EQ(q.taskId, -1);
    EXPECT_EQ(q.twinId, -1);
    EXPECT_EQ(q.stage, -1);
    EXPECT_EQ(q.value, -1);
    EXPECT_EQ(q.status, -1);
    EXPECT_EQ(q.scores, "");
    EXPECT_EQ(q.startTime, 0);
    EXPECT_FALSE(q.endTime);
    EXPECT_EQ(q.phase, "0W");
    EXPECT_EQ(q.tableName, "unknown");
    EXPECT_FALSE(q.type);
    EXPECT_EQ(q.typeName(), "未知");
    EXPECT_EQ(q.color(), QColor::fromRgba(0xFF4CAF50));

    EXPECT_THROW(models::UserQuiz::fromJson(models_test::j(R"({"id":1})")),
                 framework::JsonTypeError);
    EXPECT_THROW(models::UserQuiz::fromJson(models_test::j(R"({"id":1,"userId":2,"scores":3})")),
                 framework::JsonTypeError);
}

TEST(UserQuizRecord, WritesItsKeysInOrderAndReadsThemBack) {
    Json j = models_test::j(R"({"id":1,"userId":2,"title":"x","tableName":"user_quiz","type":3,)"
                            R"("chatId":9,"dateTime":8,"results":"[{\"dimId\":4}]","endTime":7})");
    const models::UserQuiz q = models::UserQuiz::fromJson(j);
    EXPECT_EQ(q.title, "") << "fixed, never read";
    EXPECT_EQ(q.tableName, "unknown");
    EXPECT_FALSE(q.type);
    EXPECT_EQ(q.chatId, 0);
    const Json out = q.toJson();
    ASSERT_EQ(out.size(), 26u);
    EXPECT_EQ(out.begin().key(), "id");
    EXPECT_EQ(std::prev(out.end()).key(), "detail");
    EXPECT_FALSE(out.contains("title") || out.contains("tableName") || out.contains("type"));
    EXPECT_EQ(models::UserQuiz::fromJson(out), q);
    EXPECT_EQ(q.settleItems().size(), 1);
    EXPECT_EQ(q.settleItems().first().dimId, 4);
}

TEST(UserQuizRecord, SettleItemsReadTheirOwnTextOnly) {
    models::UserQuiz q = models::UserQuiz::fromJson(models_test::j(R"({"id":1,"userId":2})"));
    q.simples = QStringLiteral(R"([{"dimId":1}])");
    EXPECT_TRUE(q.settleItems().isEmpty()) << "results absent";
    q.results = QString();
    EXPECT_TRUE(q.settleItems().isEmpty()) << "results empty";

    models::UserQuizSimple s = models::UserQuizSimple::fromJson(quizSimpleJson());
    s.simples = QStringLiteral(R"([{"original":12,"originalTotal":20}])");
    ASSERT_EQ(s.settleItems().size(), 1);
    EXPECT_DOUBLE_EQ(s.settleItems().first().originalTotal, 20);
    EXPECT_EQ(s.settleItems().first().showResults, (QList<qint64>{2, 3}));
    for (const char* bad : {"{}", "not json", "[1]"}) {
        s.simples = QString::fromUtf8(bad);
        EXPECT_THROW(s.settleItems(), framework::JsonTypeError) << bad;
    }
}

TEST(UserQuizSimpleRecord, RequiresItsKeysAndShowsShortTimes) {
    for (const char* key : {"id", "userId", "text", "createTime", "jsonId", "flowType", "nodeId",
                            "groupId", "updateTime"}) {
        Json j = quizSimpleJson();
        j.erase(key);
        EXPECT_THROW(models::UserQuizSimple::fromJson(j), framework::JsonTypeError) << key;
    }
    const models::UserQuizSimple s = models::UserQuizSimple::fromJson(quizSimpleJson());
    EXPECT_FALSE(s.status);
    EXPECT_EQ(s.img, "") << "absent picture reads empty";
    EXPECT_FALSE(s.startTime);
    EXPECT_EQ(s.createTimeStr(), "/");
    EXPECT_EQ(s.typeName(), "问卷");
    const Json out = s.toJson();
    EXPECT_EQ(out.size(), 20u);
    EXPECT_EQ(models::UserQuizSimple::fromJson(out), s);
}

TEST(UserQuizRecord, CreateTimeZeroIsTheEpochInLocalTime) {
    testing_support::LocalTimeZone zone("Asia/Shanghai");
    const models::UserQuiz q = models::UserQuiz::fromJson(models_test::j(R"({"id":1,"userId":2})"));
    EXPECT_EQ(q.createTimeStr(), "1970-01-01 08:00");
}

TEST(UserSummaryRecord, DefaultsAndCategories) {
    const models::UserSummary s = models::UserSummary::fromJson(models_test::j(R"({"userId":2})"));
    EXPECT_EQ(s.id, 0);
    EXPECT_EQ(s.startTime, -1);
    EXPECT_EQ(s.type, 0);
    EXPECT_EQ(s.typeName(), "表单");
    EXPECT_TRUE(s.categories().isEmpty());
    EXPECT_THROW(models::UserSummary::fromJson(models_test::j(R"({"id":1})")),
                 framework::JsonTypeError);

    models::UserSummary full = models::UserSummary::fromJson(models_test::j(
        R"({"userId":2,"tableName":"user_summary","title":"睡眠","type":3,)"
        R"("summary":"[{\"nodeId\":1.9,\"icon\":\"i\",\"key\":\"k\",\"value\":[1,{\"a\":2}]}]"})"));
    EXPECT_EQ(full.tableName, "user_summary");
    EXPECT_EQ(full.label(), "睡眠");
    const QList<models::CategoryItemData> items = full.categories();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].nodeId, 1);
    EXPECT_FALSE(items[0].text);
    EXPECT_EQ(items[0].value, models_test::j(R"([1,{"a":2}])"));
    EXPECT_EQ(full.toJson().size(), 23u);
    EXPECT_EQ(models::UserSummary::fromJson(full.toJson()), full);

    full.summary = QStringLiteral("[]");
    EXPECT_TRUE(full.categories().isEmpty());
    full.summary = QStringLiteral(R"([{"icon":"i","key":"k"}])");
    EXPECT_THROW(full.categories(), framework::JsonTypeError) << "nodeId is required";
}

TEST(UserSummarySimpleRecord, KeepsAnAbsentPictureAbsent) {
    const models::UserSummarySimple s = models::UserSummarySimple::fromJson(summarySimpleJson());
    EXPECT_FALSE(s.img);
    EXPECT_EQ(static_cast<const framework::UserData&>(s).img, "");
    EXPECT_EQ(s.type, 1);
    EXPECT_EQ(s.typeName(), "表单");
    const Json out = s.toJson();
    EXPECT_EQ(out.size(), 20u);
    EXPECT_TRUE(out["img"].is_null());
    EXPECT_FALSE(out.contains("type"));

    Json withPicture = summarySimpleJson();
    withPicture["img"] = "http://h/p.png";
    const models::UserSummarySimple p = models::UserSummarySimple::fromJson(withPicture);
    EXPECT_EQ(static_cast<const framework::UserData&>(p).img, "http://h/p.png");
    EXPECT_EQ(models::UserSummarySimple::fromJson(p.toJson()), p);
    withPicture.erase("groupId");
    EXPECT_THROW(models::UserSummarySimple::fromJson(withPicture), framework::JsonTypeError);
}

TEST(UserQuizDetailRecords, NestTheirRecordsAndRequireEveryList) {
    const Json j = models_test::j(
        R"({"userQuizList":[{"id":1,"userId":2}],)"
        R"("questionList":[{"text":"q","infoJson":"{}","nodeType":1,"nodeId":2,"posX":0,"posY":0}],)"
        R"("dimList":[{"dimId":3}]})");
    const models::UserQuizDetail d = models::UserQuizDetail::fromJson(j);
    ASSERT_EQ(d.userQuizList.size(), 1);
    EXPECT_EQ(d.dimList.first().dimId, 3);
    EXPECT_EQ(models::UserQuizDetail::fromJson(d.toJson()), d);
    Json noDims = j;
    noDims.erase("dimList");
    EXPECT_THROW(models::UserQuizDetail::fromJson(noDims), framework::JsonTypeError);
    Json badElement = j;
    badElement["userQuizList"] = models_test::j("[1]");
    EXPECT_THROW(models::UserQuizDetail::fromJson(badElement), framework::JsonTypeError);

    Json one = j;
    one.erase("userQuizList");
    one["quiz"] = models_test::j(R"({"id":1,"userId":2})");
    const models::UserQuizDataDetails dd = models::UserQuizDataDetails::fromJson(one);
    EXPECT_EQ(dd.quiz.id, 1);
    EXPECT_EQ(models::UserQuizDataDetails::fromJson(dd.toJson()), dd);
    one.erase("quiz");
    EXPECT_THROW(models::UserQuizDataDetails::fromJson(one), framework::JsonTypeError);
}

TEST(UserDataKindTest, EachRecordStatesItsDataKindThroughTheCommonBase) {
    const models::UserQuiz quiz;
    const models::UserSummary summary;
    const models::UserReport report;
    const framework::UserMessage message;
    const models::ClinicalInquiry inquiry;
    const models::ClinicalRecord record;
    const models::UserQuizSimple simple;
    const std::pair<const framework::UserData*, qint64> cases[] = {
        {&quiz, 16},    {&summary, 1}, {&report, 3}, {&message, 53},
        {&inquiry, 70}, {&record, 71}, {&simple, 0}};
    for (const auto& [data, kind] : cases) {
        EXPECT_EQ(data->tableDataType(), kind) << data->tableName.toStdString();
    }
}

}  // namespace

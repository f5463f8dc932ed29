#include "models/api/user_api.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include "framework/config/config.h"
#include "framework/models/user/common_user_data.h"
#include "models/api/api_test_fixture.h"
#include "models/devices/stat_records.h"
#include "models/journey/task_distribute_user_data.h"
#include "models/json_literal.h"
#include "models/studio/studio_insight.h"
#include "models/user/user_quiz.h"
#include "support/murn_chat_stand_in.h"
#include "support/print_to.h"

namespace {

using framework::Json;
using models_test::messageOf;
using testing_support::runTask;

// The user client of the signed-in demo account against the stand-in.
class UserApiTest : public models_test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        login();
        demo = server->database().demoAccountId();
        api = std::make_shared<models::UserApi>(dioClient);
    }
    Json task() const {
        return Json{{"userId", demo},     {"text", "复查血压"},
                    {"description", ""},  {"startTime", 1800000000000},
                    {"deadlineTime", -1}, {"product", 1},
                    {"source", "murn"},   {"sourceTodoId", "t1"},
                    {"groupId", 7}};
    }
    static devserver::Fault reply(const char* data) {
        return {.body = QByteArray(R"({"code":200,"errorMsg":null,"data":)") + data + "}"};
    }
    std::shared_ptr<models::UserApi> api;
    qint64 demo = 0;
};

TEST_F(UserApiTest, PostsTheTaskAndReadsTheCreatedOne) {
    const framework::UserTask created = runTask(api->addUserTask(task()));
    EXPECT_GT(created.id, 0);
    EXPECT_EQ(created.text, QStringLiteral("复查血压"));
    EXPECT_EQ(created.productLine, 1);
    EXPECT_EQ(created.startTime, 1800000000000);
    const QList<Json> posted = testing_support::murnchat::postedUserTasks(*server);
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted[0].dump(), task().dump()) << "the map unchanged, in its order";

    testing_support::murnchat::failAddUserTask(*server);
    failure(api->addUserTask(task()));
}

TEST_F(UserApiTest, SendsEachFixedBodyInItsKeyOrder) {
    models::SkillRefs refs;
    refs.select(1, 301);
    refs.select(16, 88);
    const struct {
        const char* path;
        std::function<void()> call;
        const char* body;
    } cases[] = {
        {"/user/queryUserTaskPage", [&] { runTask(api->queryTaskPageByGroup(7, demo)); },
         R"({"userId":%1,"productLine":1,"groupId":7,"current":1,"size":20,"startTime":-1,)"
         R"("endTime":-1,"orderByUserId":false})"},
        {"/user/queryUserTaskPageWithUndoneCnt",
         [&] { runTask(api->queryUserTaskPageWithUndoneCnt(7, 1, demo)); },
         R"({"current":1,"size":30,"productLine":1,"timeType":1,"groupId":7,"userId":%1,)"
         R"("includeStatus":[],"excludeStatus":[]})"},
        {"/user/queryTaskStatusList",
         [&] { runTask(api->queryUserTaskStatusByGroup(100, 200, demo, 7)); },
         R"({"type":null,"startTime":100,"endTime":200,"productLine":1,"userId":%1,"groupId":7})"},
        {"/user/queryUserList",
         [&] {
             runTask(api->queryUserListByStatus({100, 0, 1000}));
         },
         R"({"type":100,"types":[100,0,1000],"status":1,"token":""})"},
        {"/user/getServerTime", [&] { runTask(api->getServerTime()); }, "{}"},
        {"/user/addComment", [&] { runTask(api->addComment(9001, 1, QStringLiteral("赞👍"))); },
         R"({"tableId":9001,"tableType":15,"type":1,"content":"赞👍"})"},
        {"/user/queryComments", [&] { runTask(api->queryComments(9001)); },
         R"({"tableId":9001,"tableType":15})"},
        {"/user/queryUserMergeDaily", [&] { runTask(api->queryUserMergeDaily(demo, 500, 1)); },
         R"({"productLine":1,"userId":%1,"datetime":500})"},
        {"/user/queryUserMergeTask", [&] { runTask(api->queryUserMergeTask(demo, 100, 200, 7)); },
         R"({"productLine":1,"userId":%1,"startTime":100,"endTime":200,"groupId":7})"},
        {"/user/report_detail", [&] { runTask(api->queryUserReportDetail(9101)); },
         R"({"id":9101})"},
        {"/user/queryUserQuizDataDetails",
         [&] { runTask(api->queryUserQuizDataDetails(9001, 301, 1)); },
         R"({"quizId":9001,"jsonId":301,"productLine":1})"},
        {"/user/querySimpleUserDataByJsonIds",
         [&] { runTask(api->querySimpleUserDataByJsonIds(demo, -1, 7, refs)); },
         R"({"refs":[{"type":1,"ids":[301]},{"type":16,"ids":[88]}],"twinId":-1,"userId":%1,)"
         R"("groupId":7,"product":-1})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        c.call();
        EXPECT_EQ(lastBodyText(QString::fromUtf8(c.path)),
                  QString::fromUtf8(c.body).replace(QStringLiteral("%1"), QString::number(demo)));
    }
}

TEST_F(UserApiTest, TaskPagesAndTheStatusCalendarReadTheTasksOfTheUser) {
    EXPECT_FALSE(runTask(api->queryUserTaskPageWithUndoneCnt(7, 1, demo)))
        << "no tasks: the server sends the counter alone";
    runTask(api->addUserTask(task()));
    runTask(api->addUserTask(task()));

    const auto page = runTask(api->queryTaskPageByGroup(7, demo));
    ASSERT_TRUE(page.result);
    ASSERT_EQ(page.result->size(), 2);
    EXPECT_EQ(page.result->first().text, QStringLiteral("复查血压"));
    const auto counted = runTask(api->queryUserTaskPageWithUndoneCnt(7, 1, demo));
    ASSERT_TRUE(counted);
    EXPECT_EQ(counted->unfinishedCnt, 2);
    EXPECT_EQ(counted->todayTotalCnt, 2);
    EXPECT_EQ(runTask(api->queryUserTaskStatusByGroup(0, 1, demo, 7, 7)).size(), 2);

    server->injectFault("/user/queryUserTaskPageWithUndoneCnt",
                        reply(R"({"result":[],"page":{"size":30,"total":0,"current":1},)"
                              R"("unfinishedCnt":2})"));
    const auto bare = runTask(api->queryUserTaskPageWithUndoneCnt(7, 1, demo));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->unfinishedCnt, 2);
    EXPECT_FALSE(bare->todayTotalCnt);
    EXPECT_FALSE(bare->todayFinishedCnt);
    EXPECT_FALSE(bare->todayOverdueCnt);
    // The shared client's envelope check refuses a null "data" before the client sees it.
    server->injectFault("/user/queryUserTaskPageWithUndoneCnt", {.nullData = true});
    failure(api->queryUserTaskPageWithUndoneCnt(7, 1, demo));
    server->injectFault("/user/queryUserTaskPageWithUndoneCnt",
                        reply(R"({"result":[],"page":{"size":30,"total":0,"current":1}})"));
    failure(api->queryUserTaskPageWithUndoneCnt(7, 1, demo));
}

TEST_F(UserApiTest, OtherAccountsArriveWithoutTheirTokens) {
    const QList<framework::UserInfo> users = runTask(api->queryUserListByStatus({100, 0, 1000}));
    ASSERT_GE(users.size(), 2);
    for (const framework::UserInfo& user : users) EXPECT_FALSE(user.token) << user.userId;
    EXPECT_FALSE(appStore->logs().contains(QStringLiteral("leaked-token")));
}

TEST_F(UserApiTest, TheServerClockIsTheServersAndAFailedRequestStillFails) {
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    EXPECT_GE(runTask(api->getServerTime()), before - 60'000);
    server->injectFault("/user/getServerTime", reply("1700000000123"));
    EXPECT_EQ(runTask(api->getServerTime()), 1700000000123);
    server->injectFault("/user/getServerTime", reply("1700000000123.9"));
    EXPECT_EQ(runTask(api->getServerTime()), 1700000000123);
    // The shared client's envelope check refuses a null "data" before the client sees it.
    server->injectFault("/user/getServerTime", {.nullData = true});
    failure(api->getServerTime());
    server->injectFault("/user/getServerTime", {.httpStatus = 503});
    failure(api->getServerTime());
    server->injectFault("/user/getServerTime", reply(R"("soon")"));
    EXPECT_THROW(runTask(api->getServerTime()), framework::JsonTypeError);
}

TEST_F(UserApiTest, CommentsMergedResultsReportsAndAnswerDetailsDecode) {
    runTask(api->addComment(9001, 1, QStringLiteral("赞👍 很好")));
    const models::CommentItemData summary =
        runTask(api->addComment(9001, 3, QStringLiteral("请复测")));
    EXPECT_EQ(summary.good, 1);
    EXPECT_EQ(summary.comment, 1);
    const QList<models::CommentDetailItem> comments = runTask(api->queryComments(9001));
    ASSERT_EQ(comments.size(), 2);
    EXPECT_EQ(comments[1].content, QStringLiteral("请复测"));

    EXPECT_EQ(runTask(api->queryUserMergeDaily(demo, 1, 1)).userQuizList.size(), 1);
    const models::UserTaskMergeData merged = runTask(api->queryUserMergeTask(demo, 0, 1, 7));
    EXPECT_EQ(merged.userTaskList.size(), 5);
    EXPECT_EQ(merged.userQuizList.size(), 5);
    EXPECT_EQ(merged.userSummaryList.size(), 1);
    EXPECT_EQ(merged.questionMaps.value(501).size(), 2);
    const models::UserReport report = runTask(api->queryUserReportDetail(9101));
    EXPECT_EQ(report.type, 102);
    EXPECT_EQ(runTask(api->queryUserQuizDataDetails(9001, 301, 1)).quiz.id, 9001);
    EXPECT_EQ(messageOf(failure(api->queryUserReportDetail(1))), QStringLiteral("报告不存在"));
}

TEST_F(UserApiTest, TheDrawingReportUpdateSendsTheTextUnchanged) {
    const QString body =
        QStringLiteral(R"({"id":9101,"message":"已修改","extend":"{\"name\":\"张\"}","type":102})");
    EXPECT_EQ(runTask(api->updateHtpReport(body)), QStringLiteral("已修改"));
    const auto sent = server->requestsTo("/user/updateHtpReport");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(framework::json::dump(sent[0].body), body) << "the text as it was, keys in order";
    server->injectFault("/user/updateHtpReport", reply("{}"));
    failure(api->updateHtpReport(body));
}

TEST_F(UserApiTest, SavingAQuestionnaireSendsItsSeventeenKeysInOrder) {
    const QString savedInstitute = framework::Config::institute;
    framework::Config::institute = QStringLiteral("心理所");
    models::QuizResultSaveItem item;
    item.scores.insert(models::NextQuizData::fromJson(
        models_test::j(R"({"nodeId": 12, "dimId": "A", "score": 2, "index": 1})")));
    item.resultMap["A"].append(*item.scores.find(12));
    item.results.append(models::QuizExplainItemData::fromJson(
        models_test::j(R"({"dimId": "A", "settleType": 1, "originalTotal": 4})")));
    models::QuizReportTarget target{.chatId = 3,
                                    .groupId = 7,
                                    .nodeId = 12,
                                    .parentId = 2,
                                    .productLine = 1,
                                    .startTime = 1800000000000,
                                    .targetId = demo,
                                    .taskId = 44,
                                    .twinId = -1};
    runTask(api->saveQuizReport(item, target));
    framework::Config::institute = savedInstitute;

    const auto sent = server->requestsTo("/user/saveQuizReport");
    ASSERT_EQ(sent.size(), 1);
    const Json& body = sent[0].body;
    QStringList keys;
    for (const auto& [key, value] : body.items()) keys.append(QString::fromStdString(key));
    EXPECT_EQ(keys.join(u','),
              "jsonId,hitDims,results,resultMap,kvMap,twinId,journeyId,productLine,contentType,"
              "taskId,chatId,groupId,parentId,targetId,nodeId,startTime,institute");
    EXPECT_EQ(body["jsonId"], -1);
    EXPECT_EQ(body["contentType"], 0);
    EXPECT_TRUE(body["journeyId"].is_null());
    EXPECT_EQ(body["kvMap"].dump(), "{}");
    ASSERT_TRUE(body["results"].contains("12")) << "node ids as text keys";
    EXPECT_EQ(body["results"]["12"]["score"], 2.0);
    EXPECT_EQ(body["hitDims"][0]["dimId"], "A");
    EXPECT_EQ(body["institute"], "心理所");
    EXPECT_EQ(body["targetId"], demo);

    server->injectFault("/user/saveQuizReport", {.envelopeCode = 500, .errorMsg = "保存失败"});
    EXPECT_EQ(messageOf(failure(api->saveQuizReport(item, target))), QStringLiteral("保存失败"));
}

TEST_F(UserApiTest, SimpleDataRowsBecomeTheRecordsTheirTableNamesName) {
    const auto rows = runTask(api->querySimpleUserDataByJsonIds(demo, -1, 7, {}, 3));
    ASSERT_EQ(rows.size(), 5);
    EXPECT_TRUE(dynamic_cast<const models::UserQuiz*>(rows[0].get()));
    const auto* insight = dynamic_cast<const models::StudioInsight*>(rows[1].get());
    ASSERT_TRUE(insight);
    EXPECT_EQ(insight->content(), QStringLiteral("近一周入睡偏晚"));
    const auto* heart = dynamic_cast<const models::StatHeart*>(rows[2].get());
    ASSERT_TRUE(heart);
    EXPECT_EQ(heart->label(), QStringLiteral("58~112次"));
    EXPECT_TRUE(dynamic_cast<const models::TaskDistributeUserData*>(rows[3].get()));
    EXPECT_TRUE(dynamic_cast<const framework::CommonUserData*>(rows[4].get()));
    EXPECT_EQ(server->requestsTo("/user/querySimpleUserDataByJsonIds").last().body["product"], 3);

    server->injectFault("/user/querySimpleUserDataByJsonIds",
                        reply(R"([{"tableName":"stat_heart","minHeartRate":58}])"));
    EXPECT_THROW(runTask(api->querySimpleUserDataByJsonIds(demo, -1, 7, {})),
                 framework::JsonTypeError);
}

TEST_F(UserApiTest, AnotherAccountsUserAnswers406) {
    loginAs(server->settings().adminPhone, server->settings().adminPassword);
    EXPECT_EQ(messageOf(failure(api->queryUserMergeDaily(demo, 1, 1))),
              QStringLiteral("用户不存在"));
    EXPECT_EQ(messageOf(failure(api->queryTaskPageByGroup(7, demo))), QStringLiteral("用户不存在"));
}

// Two questions of dimension "A" (best option 3 each) and one of "B" (best option 2).
QList<models::engine::ChatNodeInfo> settleNodes() {
    QList<models::engine::ChatNodeInfo> nodes;
    for (const char* text : {
             R"({"id": 2, "name": "q", "label": "q", "data": {"nodeType": 209, "dimId": "A",
                 "options": [{"score": 1}, {"score": 3}]}})",
             R"({"id": 3, "name": "q", "label": "q", "data": {"nodeType": 209, "dimId": "A",
                 "options": [{"score": 3}]}, "outputs": {"chatNext": {"connections": [{"node": 4}]}}})",
             R"({"id": 4, "name": "q", "label": "q", "data": {"nodeType": 209, "dimId": "B",
                 "options": [{"score": 2}]}})"}) {
        nodes.append(models::engine::ChatNodeInfo::fromJson(models_test::j(text)));
    }
    return nodes;
}

models::QuizResultMap settleAnswers() {
    models::QuizResultMap answers;
    answers["B"].append(models::NextQuizData::fromJson(
        models_test::j(R"({"nodeId": 4, "dimId": "B", "score": 2, "index": 0})")));
    answers["A"].append(models::NextQuizData::fromJson(
        models_test::j(R"({"nodeId": 2, "dimId": "A", "score": 1, "index": 0})")));
    answers["A"].append(models::NextQuizData::fromJson(
        models_test::j(R"({"nodeId": 3, "dimId": "A", "score": 3, "index": 0})")));
    return answers;
}

TEST_F(UserApiTest, SettlePostsTheAnswersByDimensionAndEveryNode) {
    const QList<models::QuizExplainItemData> results =
        runTask(api->settle(settleAnswers(), settleNodes()));
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results[0].dimId, QStringLiteral("B"));
    EXPECT_EQ(results[0].original, 2);
    EXPECT_EQ(results[0].originalTotal, 2);
    EXPECT_EQ(results[0].score, 100);
    EXPECT_EQ(results[1].dimId, QStringLiteral("A"));
    EXPECT_EQ(results[1].original, 4);
    EXPECT_EQ(results[1].originalTotal, 6);
    EXPECT_EQ(results[1].score, 67);

    const QList<devserver::RecordedRequest> sent = server->requestsTo("/user/settle");
    ASSERT_EQ(sent.size(), 1);
    const Json& body = sent[0].body;
    EXPECT_EQ(body["resultMap"].dump(),
              R"({"B":[{"nodeId":4,"dimId":"B","score":2.0,"index":0,"text":null,"items":null}],)"
              R"("A":[{"nodeId":2,"dimId":"A","score":1.0,"index":0,"text":null,"items":null},)"
              R"({"nodeId":3,"dimId":"A","score":3.0,"index":0,"text":null,"items":null}]})");
    ASSERT_EQ(body["nodeList"].size(), 3u);
    EXPECT_EQ(body["nodeList"][1].dump(),
              R"({"id":3,"name":"q","label":"q","data":{"nodeType":209,"dimId":"A",)"
              R"("options":[{"score":3}]},"inputs":null,"outputs":{"chatNext":{"connections":)"
              R"([{"node":4}]},"funNext":null}})");
}

TEST_F(UserApiTest, ASettleReplyThatCannotBeReadFailsWhole) {
    const struct {
        const char* name;
        devserver::Fault fault;
    } cases[] = {
        {"server error", devserver::Fault{.envelopeCode = 500, .errorMsg = "结算失败"}},
        {"element without originalTotal",
         devserver::Fault{.body =
                              QByteArray(R"({"code": 200, "errorMsg": null, "data": [)"
                                         R"({"dimId": "A", "settleType": 1, "originalTotal": 4},)"
                                         R"({"dimId": "B", "settleType": 1}]})")}},
        {"data not a list", devserver::Fault{.nullData = true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->injectFault("/user/settle", c.fault);
        EXPECT_THROW(runTask(api->settle(settleAnswers(), settleNodes())), std::exception);
    }
}

}  // namespace

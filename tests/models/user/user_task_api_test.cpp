#include "models/user/user_task_api.h"

#include <gtest/gtest.h>

#include "models/json_literal.h"
#include "support/auth_store_fixture.h"
#include "support/murn_chat_stand_in.h"
#include "support/print_to.h"

namespace {

using framework::Json;
using testing_support::runTask;

// The user-task client of a signed-in demo account against the stand-in.
class UserTaskApiTest : public testing_support::AuthStoreTest {
protected:
    void SetUp() override {
        AuthStoreTest::SetUp();
        loginDemo();
        api = std::make_shared<models::UserTaskApi>(dio);
    }
    Json task() const {
        return Json{{"userId", store->userId()},  {"text", "复查血压"},  {"description", ""},
                    {"startTime", 1800000000000}, {"deadlineTime", -1},  {"product", 1},
                    {"source", "murn"},           {"sourceTodoId", "t1"}};
    }
    std::shared_ptr<models::UserTaskApi> api;
};

TEST_F(UserTaskApiTest, PostsTheTaskAndReadsTheCreatedOne) {
    const framework::UserTask created = runTask(api->addUserTask(task()));
    EXPECT_GT(created.id, 0);
    EXPECT_EQ(created.text, QStringLiteral("复查血压"));
    EXPECT_EQ(created.productLine, 1);
    EXPECT_EQ(created.startTime, 1800000000000);
    const QList<Json> posted = testing_support::murnchat::postedUserTasks(*server);
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted[0], task());
}

TEST_F(UserTaskApiTest, AFailedCreationThrows) {
    testing_support::murnchat::failAddUserTask(*server);
    EXPECT_THROW(runTask(api->addUserTask(task())), std::exception);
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

TEST_F(UserTaskApiTest, SettlePostsTheAnswersByDimensionAndEveryNode) {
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

TEST_F(UserTaskApiTest, ASettleReplyThatCannotBeReadFailsWhole) {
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

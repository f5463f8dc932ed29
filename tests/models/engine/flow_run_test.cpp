// Local questionnaire runs that settle through the user client against the stand-in.
#include <gtest/gtest.h>

#include "models/api/user_api.h"
#include "models/engine/flow_fixture.h"
#include "models/flow_test_host.h"
#include "support/auth_store_fixture.h"
#include "support/run_task.h"

namespace {

using framework::Json;
using models::engine::ChatEngine;
using models::engine::ChatNodeInfo;
using models_test::FlowTestHost;
using testing_support::runTask;

class FlowRunTest : public testing_support::AuthStoreTest {
protected:
    void SetUp() override {
        AuthStoreTest::SetUp();
        loginDemo();
        api = std::make_shared<models::UserApi>(dio);
    }
    std::unique_ptr<FlowTestHost> host() {
        std::shared_ptr<models::UserApi> userApi = api;
        ChatEngine::SettleCallback settle = [userApi](models::QuizResultMap answers,
                                                      QList<ChatNodeInfo> nodes) {
            return userApi->settle(std::move(answers), std::move(nodes));
        };
        return std::make_unique<FlowTestHost>(models_test::chatFlow("settle_report"), 42, settle);
    }
    // Answers the three questions with the options at positions 1, 3 and 2.
    static void answerAll(FlowTestHost& run) {
        run.start();
        run.act("trigger_next");
        run.choose(1);
        run.choose(3);
    }
    std::shared_ptr<models::UserApi> api;
};

TEST_F(FlowRunTest, TheServerSettlesTheAnswersAndTheReportShowsThem) {
    auto run = host();
    answerAll(*run);
    ASSERT_TRUE(run->choose(2));
    const Json report = run->last();
    EXPECT_EQ(report["type"], 202);
    ASSERT_EQ(report["dims"].size(), 2u);
    EXPECT_EQ(report["dims"][0]["dimId"], "A");
    EXPECT_EQ(report["dims"][0]["original"], 3);
    EXPECT_EQ(report["dims"][0]["originalTotal"], 6);
    EXPECT_EQ(report["dims"][1]["dimId"], "B");
    EXPECT_EQ(report["dims"][1]["score"], 100);

    const QList<devserver::RecordedRequest> sent = server->requestsTo("/user/settle");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].body["nodeList"].size(), 8u);
    EXPECT_EQ(sent[0].body["nodeList"][0]["id"], 1);
    EXPECT_EQ(sent[0].body["resultMap"]["A"].size(), 2u);
}

TEST_F(FlowRunTest, ASettleErrorKeepsTheLastAnswerAndARetrySettlesWithIt) {
    auto run = host();
    answerAll(*run);
    server->injectFault("/user/settle", devserver::Fault{.envelopeCode = 500, .errorMsg = "忙"});
    EXPECT_THROW(run->choose(2), std::exception);
    EXPECT_EQ(run->engine->flowInfo.current()->id, 5);
    EXPECT_EQ(run->engine->context.scores.size(), 3);
    EXPECT_EQ(run->last()["nodeId"], 5);
    ASSERT_TRUE(run->choose(2));
    EXPECT_EQ(run->last()["type"], 202);
    const QList<devserver::RecordedRequest> sent = server->requestsTo("/user/settle");
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1].body["resultMap"], sent[0].body["resultMap"]);
    EXPECT_EQ(sent[1].body["resultMap"]["A"].size(), 2u);
}

TEST_F(FlowRunTest, AReplyAfterTheRunWasDroppedShowsNothing) {
    auto run = host();
    answerAll(*run);
    server->injectFault("/user/settle", devserver::Fault{.delayMs = 300});
    QCoro::Task<bool> answering = run->engine->userAction(
        "next_ques", QStringLiteral(R"({"nodeId": 5, "dimId": "A", "score": 2})"));
    const qsizetype before = run->published.size();
    run->engine->close();
    EXPECT_FALSE(runTask(std::move(answering)));
    EXPECT_EQ(run->published.size(), before);
}

}  // namespace

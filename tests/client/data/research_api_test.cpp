#include "client/data/research_api.h"

#include <gtest/gtest.h>

#include "framework/data/network/http_client.h"
#include "models/api/api_test_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using framework::Json;
using models_test::messageOf;
using testing_support::runTask;

class ResearchApiTest : public models_test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        token = login();
        api = std::make_shared<client::ResearchApi>(dioClient);
    }

    std::string bodyOf(const QString& path) const { return lastBodyText(path).toStdString(); }

    std::shared_ptr<client::ResearchApi> api;
    QString token;
};

TEST_F(ResearchApiTest, PlansArePagedLoadedAndQueriedWithTheirBodies) {
    const auto page = runTask(api->queryTaskSchedulePage(1, 7, 11));
    ASSERT_TRUE(page.result);
    EXPECT_EQ(page.result->size(), 8);
    EXPECT_EQ(bodyOf("/workbench/queryTaskSchedulePage"),
              R"({"current":1,"size":12,"groupId":7,"parentId":-1,"navType":11,"productLine":1})");
    const auto children = runTask(api->queryTaskSchedulePage(2, 7, 11, 8));
    EXPECT_EQ(children.page.total, 14);
    EXPECT_EQ(children.result->size(), 2) << "12 a page";

    const auto query = runTask(api->queryTaskSchedule(7, 101, 201));
    ASSERT_TRUE(query && query->taskConfig);
    EXPECT_EQ(query->taskConfig->id, 1);
    EXPECT_EQ(bodyOf("/workbench/queryTaskSchedule"),
              R"({"productLine":1,"groupId":7,"jsonId":101,"nodeId":201})");
    EXPECT_FALSE(runTask(api->queryTaskSchedule(7, 101, 299))->taskConfig);

    const auto one = runTask(api->getTaskSchedule(5));
    ASSERT_TRUE(one);
    EXPECT_EQ(one->resetIntervalUnit, 0);
    EXPECT_EQ(bodyOf("/workbench/getTaskSchedule/1/5"), "{}") << "an empty object, not no body";
}

TEST_F(ResearchApiTest, PlanWritesSendTheTextAndFollowTheStatusRules) {
    const QString plan = QStringLiteral(
        R"({"taskConfig":{"groupId":7,"jsonId":101,"nodeId":299,"ruleConfig":"{}",)"
        R"("planStartDay":"2","planEndDay":"9","resetIntervalTime":"1"},"pushConfig":null,)"
        R"("productLine":1})");
    EXPECT_TRUE(runTask(api->taskScheduleCreate(plan)));
    EXPECT_EQ(lastBodyText("/workbench/taskScheduleCreate"), plan) << "sent unchanged";
    const auto created = runTask(api->queryTaskSchedule(7, 101, 299));
    ASSERT_TRUE(created && created->taskConfig);
    EXPECT_EQ(created->taskConfig->planEndDay, 9);
    const qint64 id = created->taskConfig->id;
    EXPECT_TRUE(runTask(api->taskScheduleUpdate(
        QStringLiteral(R"({"taskConfig":{"id":%1,"total":5,"planEndDay":"10"},"pushConfig":null})")
            .arg(id))));
    EXPECT_EQ(runTask(api->getTaskSchedule(id))->total, 5);

    EXPECT_TRUE(runTask(api->taskScheduleStatusChange(id, 1)));
    EXPECT_EQ(bodyOf(QStringLiteral("/workbench/taskScheduleStatusChange/%1").arg(id)),
              R"({"status":1})");
    const struct {
        qint64 plan;
        qint64 status;
        bool allowed;
    } changes[] = {{id, 1, false}, {id, 0, true}, {2, 0, true},  {3, 0, true},
                   {4, 0, true},   {5, 0, false}, {6, 0, false}, {5, 1, false}};
    for (const auto& c : changes) {
        SCOPED_TRACE(testing::Message() << c.plan << " to " << c.status);
        if (c.allowed) {
            EXPECT_TRUE(runTask(api->taskScheduleStatusChange(c.plan, c.status)));
        } else {
            failure(api->taskScheduleStatusChange(c.plan, c.status));
        }
    }
}

// The editors send the cycle field's text as typed: left empty it means no cycle length of its
// own (the plan keeps 1), and a refused text refuses the whole write, which then changes nothing.
TEST_F(ResearchApiTest, AnEmptyCycleTextIsNoneAndARefusedWriteChangesNothing) {
    EXPECT_TRUE(runTask(api->taskScheduleCreate(QStringLiteral(
        R"({"taskConfig":{"groupId":7,"jsonId":101,"nodeId":298,"ruleConfig":"{}","total":3,)"
        R"("resetIntervalTime":""},"pushConfig":null,"productLine":1})"))));
    const auto created = runTask(api->queryTaskSchedule(7, 101, 298));
    ASSERT_TRUE(created && created->taskConfig);
    EXPECT_EQ(created->taskConfig->resetIntervalTime, 1);
    const qint64 id = created->taskConfig->id;

    for (const char* refused : {R"("planEndDay":"abc")", R"("resetIntervalTime":[1])"}) {
        SCOPED_TRACE(refused);
        failure(api->taskScheduleUpdate(
            QStringLiteral(R"({"taskConfig":{"id":%1,"total":9,%2},"pushConfig":null})")
                .arg(id)
                .arg(QString::fromUtf8(refused))));
        EXPECT_EQ(runTask(api->getTaskSchedule(id))->total, 3) << "the refused write left no trace";
    }
}

TEST_F(ResearchApiTest, ATestRunAnswersItsLogsOrItsFailure) {
    const auto logs = runTask(api->runTaskScheduleTest(1));
    ASSERT_EQ(logs.size(), 6);
    EXPECT_TRUE(logs[0].anotherDay);
    EXPECT_FALSE(logs[1].anotherDay);
    EXPECT_EQ(bodyOf("/workbench/runTaskScheduleTest/1"), "{}");
    EXPECT_EQ(messageOf(failure(api->runTaskScheduleTest(3))), QStringLiteral("试运行失败"));
}

TEST_F(ResearchApiTest, OnlyTheProjectsPeopleWorkOnItsPlans) {
    server->database().addAccount(QStringLiteral("13700000008"), QStringLiteral("other123456"), 1,
                                  200, QStringLiteral("外人"));
    loginAs(QStringLiteral("13700000008"), QStringLiteral("other123456"));
    EXPECT_EQ(messageOf(failure(api->taskScheduleStatusChange(1, 1))),
              QStringLiteral("计划不存在"));
    failure(api->taskScheduleCreate(QStringLiteral(
        R"({"taskConfig":{"groupId":7,"nodeId":1,"ruleConfig":""},"pushConfig":null})")));
    failure(api->queryTaskSchedulePage(1, 7, 11));
    failure(api->runTaskScheduleTest(1));

    loginAs(server->settings().adminPhone, server->settings().adminPassword);
    EXPECT_TRUE(runTask(api->taskScheduleStatusChange(1, 1)));
}

TEST_F(ResearchApiTest, ANullPlanPastTheHttpLayerIsNone) {
    // The shared layer refuses a null "data"; a client without it shows what the decoding does.
    auto raw = std::make_shared<framework::DioClient>(std::make_shared<framework::HttpClient>(
        framework::BaseOptions{.headers = {{"token", token.toUtf8()}}}));
    client::ResearchApi bare(raw);
    server->injectFault("/workbench/getTaskSchedule/1/5", {.nullData = true});
    EXPECT_FALSE(runTask(bare.getTaskSchedule(5)).has_value());
    server->injectFault("/workbench/queryTaskSchedule", {.nullData = true});
    EXPECT_FALSE(runTask(bare.queryTaskSchedule(7, 101, 201)).has_value());

    server->injectFault("/workbench/getTaskSchedule/1/5", {.nullData = true});
    EXPECT_EQ(messageOf(failure(api->getTaskSchedule(5))), QStringLiteral("data is null"))
        << "with the shared layer the same reply fails";
}

TEST_F(ResearchApiTest, TheOtherOperationsSendTheirFixedBodies) {
    runTask(api->querySubjectSummaryPage(1, 10));
    EXPECT_EQ(bodyOf("/workbench/querySubjectSummaryPage"),
              R"({"current":1,"size":10,"userId":-1,"groupId":-1,"groupIds":[],"productLine":1})");
    runTask(api->querySubjectReportPage(2, 7));
    EXPECT_EQ(bodyOf("/workbench/querySubjectReportPage"),
              R"({"current":2,"size":12,"userId":-1,"groupId":7,"productLine":1})");
    EXPECT_TRUE(runTask(api->queryUserQuizDetailList(3, 10, 20, 7)).userQuizList.isEmpty());
    EXPECT_EQ(bodyOf("/workbench/querySubjectQuizDetailList"),
              R"({"id":3,"productLine":1,"startTime":10,"endTime":20,"groupId":7})");
    runTask(api->queryTaskPageByGroup(1, 7, 10, 20));
    EXPECT_EQ(bodyOf("/workbench/queryResearchTaskPage"),
              R"({"userId":-1,"productLine":1,"groupId":7,"current":1,"size":20,)"
              R"("startTime":10,"endTime":20})");
    EXPECT_EQ(runTask(api->updateAssistantId(5, 42)).assistantId, 42);
    EXPECT_EQ(bodyOf("/workbench/updateAssistantId"), R"({"subjectId":5,"newAssistantId":42})");
    EXPECT_EQ(runTask(api->updateResearchId(5, 43)).researchId, 43);

    runTask(api->queryAdmissionPage(1));
    EXPECT_EQ(bodyOf("/workbench/queryAdmissionPage"),
              R"({"current":1,"size":20,"scoringTask":false,"dialogTask":false,)"
              R"("excludeReceived":true,"keyword":"","keyId":""})");
    runTask(api->randomAdmissionPage(QStringLiteral("张")));
    EXPECT_EQ(bodyOf("/workbench/randomAdmissionList"), R"({"keyword":"张","count":50})");
    runTask(api->recordDialogPage(3));
    EXPECT_EQ(bodyOf("/workbench/recordInquiryPage"), R"({"current":3,"size":20})");
    runTask(api->recordInquiryPage({.current = 2, .empi = QStringLiteral("E1")}));
    EXPECT_EQ(bodyOf("/workbench/recordInquiryPage"),
              R"({"size":20,"current":2,"empi":"E1","userId":0,"jsonId":0,"flowType":0,)"
              R"("tableId":0,"tableType":0,"status":1})")
        << "the same path with the query's whole form";
    runTask(api->recordScoringListSimple({.empi = QStringLiteral("E1"), .tableProp = "p"}));
    EXPECT_EQ(bodyOf("/workbench/recordScoringListSimple"),
              R"({"empi":"E1","jsonId":0,"flowType":0,"tableId":0,"tableType":0,"tableProp":"p"})");
    EXPECT_EQ(client::DwdManualUpdateRequest{.score = 1.5}.toJson()["score"], 1.5);
}

TEST_F(ResearchApiTest, TextsInPathsArePercentEncoded) {
    server->injectFault(
        QStringLiteral("/workbench/queryAdmissionRecord/a/b c"),
        {.body = QByteArray(R"({"code":200,"errorMsg":null,"data":{"info":{"id":1,"empi":"x"},)"
                            R"("admission":{"id":5,"empi":"x","age":3}}})")});
    EXPECT_EQ(runTask(api->queryAdmissionRecord(QStringLiteral("a/b c"))).admission.id, 5);
}

}  // namespace

#include <gtest/gtest.h>

#include "devserver/dev_settings.h"
#include "framework/models/lobby/nav_content_node_data.h"
#include "models/api/agent_api.h"
#include "models/api/api_test_fixture.h"
#include "models/api/resource_api.h"
#include "models/json_literal.h"
#include "support/print_to.h"

namespace {

using testing_support::runTask;

class StudioAgentApiTest : public models_test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        login();
        agents = std::make_shared<models::AgentApi>(dioClient);
        resources = std::make_shared<models::ResourceApi>(dioClient);
        const QList<models::StudioAgent> listed =
            runTask(agents->queryStudioAgentsByProject(-1, 1));
        ASSERT_EQ(listed.size(), 3);
        for (const models::StudioAgent& agent : listed) {
            if (agent.type == 4) own = agent;
            if (agent.type == 5) foreign = agent;
        }
    }
    static framework::NavContentNodeData entry(std::optional<qint64> tableType) {
        framework::NavContentNodeData e;
        e.text = QStringLiteral("呼吸训练");
        e.tableType = tableType;
        e.jsonId = 77;
        e.contentType = 2;
        e.minutes = QStringLiteral("15");
        e.stars = 4;
        return e;
    }
    std::shared_ptr<models::AgentApi> agents;
    std::shared_ptr<models::ResourceApi> resources;
    models::StudioAgent own;
    models::StudioAgent foreign;
};

TEST_F(StudioAgentApiTest, EveryChangeGoesToItsPathAndComesBackAsTheAgent) {
    ASSERT_EQ(own.triggers, QStringLiteral("a,b"));
    EXPECT_EQ(runTask(agents->queryStudioAgent(own.id)), own);

    struct Case {
        const char* path;
        std::function<QCoro::Task<models::StudioAgent>()> call;
        std::function<bool(const models::StudioAgent&)> changed;
    };
    const qint64 id = own.id;
    const QList<Case> cases = {
        {"reviewStudioAgent/%1/1", [&] { return agents->reviewStudioAgent(id, 1); },
         [](const auto& a) { return a.review; }},
        {"updateStudioAgentStatus/%1/1", [&] { return agents->updateStudioAgentStatus(id, 1); },
         [](const auto& a) { return a.status == 1; }},
        {"updateStudioAgentSubscribe/%1/1",
         [&] { return agents->updateStudioAgentSubscribe(id, 1); },
         [](const auto& a) { return a.subscribe; }},
        {"updateStudioAgentTemplate/%1/-1",
         [&] { return agents->updateStudioAgentTemplate(id, -1); },
         [](const auto& a) { return a.templateId == -1; }},
        {"updateStudioAgentInterval/%1/60000",
         [&] { return agents->updateStudioAgentInterval(id, 60000); },
         [](const auto& a) { return a.intervalTime == 60000; }},
        {"updateStudioAgentTask/%1/2", [&] { return agents->updateStudioAgentTask(id, 2); },
         [](const auto& a) { return a.timerId == 2; }},
    };
    for (const Case& c : cases) {
        const QString path = QStringLiteral("/workbench/") + QString::fromLatin1(c.path).arg(id);
        SCOPED_TRACE(path.toStdString());
        EXPECT_TRUE(c.changed(runTask(c.call())));
        const auto sent = server->requestsTo(path);
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0].method, "PUT");
        EXPECT_TRUE(sent[0].body.is_null()) << "no body";
    }

    const models::StudioAgent triggered = runTask(agents->updateStudioAgentTriggers(id, "b,c"));
    EXPECT_EQ(triggered.triggers, QStringLiteral("b,c"));
    const QString path = QStringLiteral("/workbench/updateStudioAgentTriggers/%1").arg(id);
    ASSERT_EQ(server->requestsTo(path).size(), 1);
    EXPECT_EQ(server->requestsTo(path)[0].body, models_test::j(R"({"triggers": "b,c"})"));
}

TEST_F(StudioAgentApiTest, AnotherOwnersAgentIsRefusedAndTheRefusalReported) {
    ASSERT_NE(foreign.userId, own.userId);
    failure(agents->updateStudioAgentStatus(foreign.id, 1));
    failure(agents->updateStudioAgentTriggers(foreign.id, "a"));
    failure(resources->updateStudioResource(foreign.id, 1, entry(3)));
    EXPECT_EQ(runTask(agents->queryStudioAgent(foreign.id)), foreign) << "nothing changed";
}

TEST_F(StudioAgentApiTest, AReplyOfAnotherShapeFailsDecoding) {
    const QString path = QStringLiteral("/workbench/queryStudioAgent/%1").arg(own.id);
    for (const char* data : {R"([])", R"({"id": 1})", R"("text")"}) {
        SCOPED_TRACE(data);
        server->injectFault(
            path, {.body = QByteArray(R"({"code":200,"errorMsg":null,"data":)") + data + "}"});
        EXPECT_THROW(std::rethrow_exception(failure(agents->queryStudioAgent(own.id))),
                     framework::JsonDecodeError);
    }
}

TEST_F(StudioAgentApiTest, AttachingConvertsTheTableTypeAndDetachingIsAGet) {
    const QList<models::StudioResource> seeded = runTask(resources->queryStudioResources(own.id));
    ASSERT_EQ(seeded.size(), 2);
    EXPECT_EQ(seeded[0].flowType, 5);
    EXPECT_EQ(seeded[1].flowType, 39);

    for (const auto& [tableType, flowType] : {std::pair{26, 39}, {29, 1}, {5, 0}, {3, 4}}) {
        SCOPED_TRACE(tableType);
        const models::StudioResource attached =
            runTask(resources->updateStudioResource(own.id, 1, entry(tableType)));
        EXPECT_EQ(attached.flowType, flowType);
        const auto sent = server->requestsTo("/workbench/updateStudioResource");
        QStringList keys;
        for (const auto& [key, value] : sent.last().body.items())
            keys.append(QString::fromStdString(key));
        EXPECT_EQ(keys.join(u','),
                  "agentId,status,jsonId,flowType,contentType,text,intro,img,minutes,stars");
        EXPECT_EQ(sent.last().body["minutes"], "15");
    }

    const qsizetype posted = server->requestsTo("/workbench/updateStudioResource").size();
    EXPECT_THROW(runTask(resources->updateStudioResource(own.id, 1, entry(std::nullopt))),
                 framework::JsonTypeError);
    EXPECT_EQ(server->requestsTo("/workbench/updateStudioResource").size(), posted)
        << "an entry without a table type is not sent";

    const models::StudioResource detached =
        runTask(resources->updateStudioResourceStatus(seeded[0].id));
    EXPECT_EQ(detached.status, 0);
    const auto sent = server->requestsTo(
        QStringLiteral("/workbench/updateStudioResource/%1/0").arg(seeded[0].id));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(runTask(resources->queryStudioResources(own.id)).size(), 5);
}

TEST_F(StudioAgentApiTest, AnAgentCreatedFromAFormBelongsToItsCreator) {
    const models::StudioAgent created = runTask(agents->addStudioAgent(
        R"({"name": "随访助手", "description": "", "templateId": 3, "type": 4,)"
        R"( "official": false, "projectId": -1, "productLine": 1, "iconData": 7})"));
    EXPECT_EQ(created.userId, own.userId);
    EXPECT_EQ(created.iconData, 7);
    EXPECT_EQ(runTask(agents->queryStudioAgentsByProject(-1, 1)).size(), 4);
    EXPECT_TRUE(runTask(agents->queryStudioAgentsByProject(-1, 2)).isEmpty());
}

}  // namespace

#include "models/api/template_api.h"

#include <gtest/gtest.h>

#include <typeinfo>

#include "models/json_literal.h"
#include "models/nodes/agent_node_data.h"
#include "models/nodes/journey_node_data.h"
#include "support/auth_store_fixture.h"
#include "support/print_to.h"

namespace {

using framework::Json;
using testing_support::runTask;

class TemplateApiTest : public testing_support::AuthStoreTest {
protected:
    void SetUp() override {
        AuthStoreTest::SetUp();
        loginDemo();
        api = std::make_shared<models::TemplateApi>(dio);
        const QList<models::StudioTemplate> listed =
            runTask(api->queryStudioTemplatesByProject(-1, 3));
        ASSERT_EQ(listed.size(), 1);
        journeyId = listed[0].id;
        intakeId = runTask(api->queryStudioTemplatesByType(-1, 1, 1)).front().id;
    }
    static devserver::Fault reply(const std::string& data) {
        return devserver::Fault{.body = QByteArray(R"({"code": 200, "errorMsg": null, "data": )") +
                                        QByteArray::fromStdString(data) + "}"};
    }
    std::shared_ptr<models::TemplateApi> api;
    qint64 journeyId = 0;
    qint64 intakeId = 0;
};

const std::type_info& infoType(const models::TemplateNodeInfo& node) {
    const models::BaseNodeData& info = *node.info;
    return typeid(info);
}

TEST_F(TemplateApiTest, NodesAsAnArrayOrAsTextDecodeByNodeType) {
    const QList<models::TemplateNodeInfo> agents = runTask(api->queryStudioTemplateNodes(intakeId));
    ASSERT_EQ(agents.size(), 12);
    EXPECT_EQ(infoType(agents[0]), typeid(models::PromptSendNodeData));
    EXPECT_EQ(infoType(agents[6]), typeid(models::WorkbenchNodeData));
    EXPECT_EQ(infoType(agents[10]), typeid(models::BabelAgentNodeData));
    // A node titled by its label only, holding an unknown node type.
    EXPECT_EQ(agents[11].text, QStringLiteral("未知节点"));
    EXPECT_EQ(infoType(agents[11]), typeid(models::BaseNodeData));

    const QList<models::TemplateNodeInfo> journey =
        runTask(api->queryStudioTemplateNodes(journeyId));
    ASSERT_EQ(journey.size(), 6);
    EXPECT_EQ(infoType(journey[1]), typeid(models::TaskDistributeNodeData));
    EXPECT_EQ(infoType(journey[4]), typeid(models::UserReportNodeData));
    EXPECT_EQ(infoType(journey[5]), typeid(models::JourneyNodeData));
    EXPECT_EQ(journey[5].info->nodeType, 664);
    EXPECT_EQ(server
                  ->requestsTo(QStringLiteral("/workbench/queryStudioTemplateNodes/") +
                               QString::number(journeyId))
                  .size(),
              1);
}

TEST_F(TemplateApiTest, TheSameListAsTextOrAsArray) {
    const std::string nodes =
        R"([{"id": 1, "text": "a", "info": {"text": "a", "nodeId": 1, "nodeType": 664}},)"
        R"( {"id": 2.9, "label": "A", "info": {"text": "b", "nodeId": 2, "nodeType": 999}}])";
    const QString path = QStringLiteral("/workbench/queryStudioTemplateNodes/7");
    server->injectFault(path, reply(nodes));
    const QList<models::TemplateNodeInfo> fromArray = runTask(api->queryStudioTemplateNodes(7));
    server->injectFault(path, reply(Json(nodes).dump()));
    const QList<models::TemplateNodeInfo> fromText = runTask(api->queryStudioTemplateNodes(7));
    EXPECT_EQ(models::TemplateNodeInfo::listToJson(fromArray),
              models::TemplateNodeInfo::listToJson(fromText));
    ASSERT_EQ(fromText.size(), 2);
    EXPECT_EQ(fromText[1].id, 2);
    EXPECT_EQ(fromText[1].text, QStringLiteral("A"));
    EXPECT_EQ(fromText[0].toJson().dump(),
              R"({"id":1,"text":"a","info":{"text":"a","nodeId":1,"nodeType":664,"enabled":true,)"
              R"("startClock":"","endClock":""}})");

    // One bad node fails the whole list; so does text that is no array.
    const char* const refused[] = {
        R"([{"id": 1, "info": {"text": "a", "nodeId": 1, "nodeType": 1}}])",
        R"([{"text": "a", "info": {"text": "a", "nodeId": 1, "nodeType": 1}}])",
        R"([{"id": 1, "text": "a"}])",
        R"([{"id": 1, "text": "a", "info": {"text": "a", "nodeId": 1, "nodeType": 660}}])",
        R"("{\"id\": 1}")",
        R"("[1,")",
        R"({"id": 1})",
    };
    for (const char* data : refused) {
        SCOPED_TRACE(data);
        server->injectFault(path, reply(data));
        EXPECT_THROW(runTask(api->queryStudioTemplateNodes(7)), framework::JsonDecodeError);
    }
}

TEST_F(TemplateApiTest, SavedNodesComeBackAsStored) {
    QList<models::TemplateNodeInfo> nodes = runTask(api->queryStudioTemplateNodes(intakeId));
    auto& prompt = dynamic_cast<models::PromptSendNodeData&>(*nodes[0].info);
    prompt.ragCodes = QStringLiteral("kb_sleep");
    auto& bench = dynamic_cast<models::WorkbenchNodeData&>(*nodes[6].info);
    bench.flows.removeFirst();
    const QList<models::TemplateNodeInfo> stored =
        runTask(api->updateStudioTemplateNodes(intakeId, nodes));
    EXPECT_EQ(models::TemplateNodeInfo::listToJson(stored),
              models::TemplateNodeInfo::listToJson(nodes));

    const QList<devserver::RecordedRequest> sent =
        server->requestsTo("/workbench/updateStudioTemplateNodes");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].body["templateId"], intakeId);
    ASSERT_TRUE(sent[0].body["nodes"].is_string());
    EXPECT_EQ(Json::parse(sent[0].body["nodes"].get<std::string>()),
              models::TemplateNodeInfo::listToJson(nodes));
    // The next read sees the change.
    const QList<models::TemplateNodeInfo> again = runTask(api->queryStudioTemplateNodes(intakeId));
    EXPECT_EQ(dynamic_cast<const models::PromptSendNodeData&>(*again[0].info).ragCodes,
              QStringLiteral("kb_sleep"));
}

TEST_F(TemplateApiTest, TemplatesByPathAndByBody) {
    const models::StudioTemplate journey = runTask(api->queryStudioTemplate(journeyId));
    EXPECT_EQ(journey.name, QStringLiteral("随访旅程模板"));
    EXPECT_EQ(journey.type, 2);
    EXPECT_EQ(server->requestsTo(QStringLiteral("/workbench/queryStudioTemplates/-1/3")).size(), 1);
    const QList<devserver::RecordedRequest> byType =
        server->requestsTo("/workbench/queryStudioTemplatesByType");
    ASSERT_EQ(byType.size(), 1);
    EXPECT_EQ(byType[0].method, "POST");
    EXPECT_EQ(byType[0].body, models_test::j(R"({"projectId": -1, "productLine": 1, "type": 1})"));
    EXPECT_TRUE(runTask(api->queryStudioTemplatesByType(-1, 1, 2)).isEmpty());

    const models::StudioTemplate published = runTask(api->updateStudioTemplateStatus(journeyId, 2));
    EXPECT_EQ(published.id, journeyId);
    const QString statusPath = QStringLiteral("/workbench/updateStudioTemplateStatus/") +
                               QString::number(journeyId) + QStringLiteral("/2");
    const QList<devserver::RecordedRequest> put = server->requestsTo(statusPath);
    ASSERT_EQ(put.size(), 1);
    EXPECT_EQ(put[0].method, "PUT");
    EXPECT_THROW(runTask(api->queryStudioTemplate(999)), std::exception);
}

TEST_F(TemplateApiTest, CreationSendsOnlyAJsonObject) {
    for (const char* text : {"not json", "[1, 2]", "\"name\"", ""}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(runTask(api->addStudioTemplate(QString::fromUtf8(text))),
                     framework::JsonFormatError);
    }
    EXPECT_TRUE(server->requestsTo("/workbench/addStudioTemplate").isEmpty());

    const models::StudioTemplate made = runTask(api->addStudioTemplate(
        QStringLiteral(R"({"name": "新模板", "description": "d", "projectId": -1,
                           "productLine": 1})")));
    EXPECT_EQ(made.name, QStringLiteral("新模板"));
    const QList<devserver::RecordedRequest> sent =
        server->requestsTo("/workbench/addStudioTemplate");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].body["name"], "新模板");
    bool json = false;
    for (const auto& [name, value] : sent[0].headers) {
        if (name.toLower() == "content-type") json = value.startsWith("application/json");
    }
    EXPECT_TRUE(json);
}

}  // namespace

#include "velmora/support/chat_turn_fixture.h"

#include "devserver/llm_stand_in.h"
#include "velmora/core/provider/manager/provider_manager.h"
#include "velmora/stores/agent_execution_store.h"
#include "velmora/stores/message_store.h"
#include "velmora/stores/permission_store.h"
#include "velmora/stores/provider_store.h"

namespace velmora_testing {

ChatTurnTest::ChatTurnTest() = default;
ChatTurnTest::~ChatTurnTest() = default;

void ChatTurnTest::SetUp() {
    AgentRunTest::SetUp();
    permissions.initPermissionSystem();
    locator.registerSingleton(manager);
    locator.registerSingleton(providers);
    providers->setCurrentModel(
        manager->getModel(QStringLiteral("deepseek"), QStringLiteral("deepseek-chat")));
    agents = std::make_shared<velmora::AgentExecutionStore>(locator);
    agents->agentRegistry()->registerAgent(agent(
        {QStringLiteral("read_file"), QStringLiteral("write_file"), QStringLiteral("todoread"),
         QStringLiteral("todowrite"), QStringLiteral("question")}));
    agents->selectBuiltinAgent(QStringLiteral("researcher"));
    chat = std::make_unique<velmora::MessageStore>(locator, tools, agents);
}

void ChatTurnTest::TearDown() {
    chat.reset();
    agents.reset();
    AgentRunTest::TearDown();
}

void ChatTurnTest::stream(const QList<Json>& chunks, devserver::BodyEnd end) {
    scriptStream(*server, QStringLiteral("deepseek"), chunks, end);
}

int ChatTurnTest::requestCount() const { return server->llm().requests().size(); }

Json ChatTurnTest::sentMessages(int index) const { return requestBody(index)["messages"]; }

QString ChatTurnTest::systemText(int index) const {
    const Json messages = sentMessages(index);
    if (messages.empty() || messages[0]["role"] != "system") return {};
    const Json& content = messages[0]["content"];
    if (content.is_string()) return content.get<QString>();
    QString text;
    for (const Json& part : content)
        if (part.contains("text")) text += part["text"].get<QString>();
    return text;
}

}  // namespace velmora_testing

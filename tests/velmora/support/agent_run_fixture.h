#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

#include "framework/core/json/json.h"
#include "framework/platform/service_locator.h"
#include "velmora/core/agent/velmic_agent.h"
#include "velmora/stores/permission_store.h"
#include "velmora/support/provider_fixture.h"

namespace velmora {
class AgentExecutor;
class ProviderManager;
class ProviderStore;
class TodoListStore;
class ToolManager;
}  // namespace velmora

namespace velmora_testing {

// A tool call of a scripted answer; `arguments` is the JSON text the model sends.
Json toolCall(const char* id, const char* name, const std::string& arguments);
// A whole chat completion whose one message holds `content` (null: none) and the calls.
QByteArray answer(const Json& content, const Json& calls = Json::array());

// The stand-in with keys stored for deepseek, volcengine, siliconflow and anthropic, the
// provider store in the global locator, a tool manager initialised over a VFS workspace in the
// temporary folder, and an executor over both.
class AgentRunTest : public ProviderTest {
protected:
    AgentRunTest();
    ~AgentRunTest() override;
    void SetUp() override;
    void TearDown() override;

    // Agent "researcher" with the tools and model given.
    static velmora::VelmicAgent agent(QList<QString> toolIds = {},
                                      QString model = QStringLiteral("deepseek/deepseek-chat"));
    // Queues a whole answer for the next request to the vendor.
    void script(const QByteArray& body, const QString& vendor = QStringLiteral("deepseek"));
    Json requestBody(int index) const;

    framework::ServiceLocator locator;
    std::shared_ptr<velmora::ProviderStore> providers;
    std::shared_ptr<velmora::ProviderManager> manager;
    velmora::PermissionStore permissions;
    std::shared_ptr<velmora::TodoListStore> todos;
    std::shared_ptr<velmora::ToolManager> tools;
    std::shared_ptr<velmora::AgentExecutor> executor;
    QString root;
};

}  // namespace velmora_testing

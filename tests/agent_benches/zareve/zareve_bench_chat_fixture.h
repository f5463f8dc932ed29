#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "framework/core/json/json.h"
#include "framework/platform/service_locator.h"
#include "support/dev_server_fixture.h"
#include "velmora/core/tool/tool_execution_result.h"
#include "velmora/stores/permission_store.h"

class QTemporaryDir;

namespace velmora {
class AgentExecutionStore;
class MessageStore;
class ProviderManager;
class ProviderStore;
class ToolDefinition;
class ToolManager;
}  // namespace velmora

namespace agent_benches_testing {

using framework::Json;

// A bench chat against the stand-in: agent "zareve-bench-coordinator" over a message store and a
// tool manager whose workspace is a temporary folder, with deepseek-chat as current model. Tests
// register the tools they need with `addTool` and script the model's answers.
class ZareveBenchChatTest : public testing_support::DevServerTest {
protected:
    ZareveBenchChatTest();
    ~ZareveBenchChatTest() override;
    void SetUp() override;
    void TearDown() override;

    // A tool that answers every call with `result`, registered in the chat's tool manager and
    // offered to the agent.
    void addTool(const QString& id, velmora::ToolExecutionResult result);
    // Registers the tool and offers it to the agent.
    void addTool(std::shared_ptr<velmora::ToolDefinition> tool);
    // The model calls `toolId` once with `arguments` (by default naming the call, so repeated
    // calls differ), then answers "完成。".
    void scriptOneCall(const QString& callId, const QString& toolId,
                       std::optional<Json> arguments = std::nullopt);
    // Runs one user turn to its end.
    void send(const QString& text);

    QString root;
    framework::ServiceLocator locator;
    velmora::PermissionStore permissions;
    std::shared_ptr<velmora::ProviderStore> providers;
    std::shared_ptr<velmora::ProviderManager> manager;
    std::shared_ptr<velmora::ToolManager> tools;
    std::shared_ptr<velmora::AgentExecutionStore> agents;
    std::unique_ptr<velmora::MessageStore> chat;

private:
    void selectAgent();

    std::unique_ptr<QTemporaryDir> _dir;
    QList<QString> _toolIds;
};

}  // namespace agent_benches_testing

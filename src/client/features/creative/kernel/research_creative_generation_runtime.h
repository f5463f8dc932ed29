#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>

#include "agent_benches/creative/spec/creative_spec.h"
#include "client/features/creative/kernel/research_creative_trusted_tools.h"
#include "velmora/core/scenario/velmic_scenario.h"

namespace velmora {
class AgentExecutionStore;
class ResourceRegistry;
class ToolManager;
}  // namespace velmora

namespace client {

// Wires the "creative-bench" generation agent into a sandbox: proves the scenario's contract and
// package, registers and grants the three trusted tools, confines the agent to its allow-list
// and selects it. Each successful render call is one `delivered` signal.
class ResearchCreativeGenerationRuntime : public QObject {
    Q_OBJECT
public:
    ~ResearchCreativeGenerationRuntime() override;

    // Throws framework::StateError "creative_bench.generation_scenario_contract_invalid",
    // "creative_bench.generation_package_closure_invalid",
    // "creative_bench.generation_resolution_invalid" or "creative_bench.asset_tools_unavailable",
    // with nothing registered on the tool manager.
    static QCoro::Task<std::unique_ptr<ResearchCreativeGenerationRuntime>> create(
        std::shared_ptr<velmora::AgentExecutionStore> execution,
        std::shared_ptr<const velmora::ResourceRegistry> registry, velmora::VelmicScenario scenario,
        std::shared_ptr<velmora::ToolManager> tools);

    // Unregisters the tools, closes the deliveries, clears the resolution, the policy and the
    // execution store's scenario. Once only.
    QCoro::Task<> dispose();

    // The four required tools, none or all three knowledge-library tools, none or both asset
    // tools, and nothing else.
    static bool supportsAgentTools(const QList<QString>& toolIds);

Q_SIGNALS:
    void delivered(const agent_benches::CreativeSpec& spec);

private:
    ResearchCreativeGenerationRuntime(std::shared_ptr<velmora::AgentExecutionStore> execution,
                                      std::shared_ptr<velmora::ToolManager> tools);

    std::shared_ptr<velmora::AgentExecutionStore> _execution;
    std::shared_ptr<velmora::ToolManager> _tools;
    std::shared_ptr<CreativeDeliveryChannel> _channel;
    ResearchCreativeTrustedTools _trustedTools;
    bool _disposed = false;
};

}  // namespace client

#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "framework/core/json/json.h"
#include "framework/platform/cancel_token.h"
#include "velmora/core/agent/agent_result.h"
#include "velmora/core/agent/velmic_agent.h"
#include "velmora/core/output/velmic_scenario_output_contract.h"

namespace velmora {

class AgentExecutionObserver;
class AgentTools;
class ProviderManager;
class VFSContext;

// The optional settings of one run.
struct AgentExecuteOptions {
    // A short name ("sonnet", "opus", "haiku", "default": the provider store's current model),
    // "<provider>/<model>", or a bare model id of "volcengine"; none: the agent's own model.
    std::optional<QString> model;
    std::optional<qint64> maxTokens;
    std::optional<QString> traceId;  // none: a new UUID
    // Overrides the agent's own contract.
    std::optional<VelmicScenarioOutputContract> outputContract;
    std::function<void(const QString&)> onProgress;
    // Handed to every tool call.
    std::shared_ptr<VFSContext> vfsContext;
    std::shared_ptr<AgentExecutionObserver> observer;
    // Stops the run: tested before every iteration and every tool call, and it aborts the model
    // request and the run's waiting tools.
    framework::CancelToken cancel;
};

// Runs one agent on one task to a finished AgentResult without streaming: at most five whole
// model answers, the tool calls of each executed in order through the tools of its context
// (AgentTools) and fed back, then the last answer turned into the result (through the
// structured-output step when a JSON contract applies). Progress goes to the agent bus. Only the
// tools offered to the agent run. Every failure of the run becomes a failed result; a run that ends
// without a final answer is unsuccessful too. The executor keeps nothing between runs. UI thread
// only.
class AgentExecutor {
public:
    static constexpr int iterationLimit = 5;
    static constexpr qint64 requestTimeoutMs = 300000;

    AgentExecutor(std::shared_ptr<ProviderManager> providerManager,
                  std::shared_ptr<AgentTools> toolManager);

    QCoro::Task<AgentResult> execute(VelmicAgent agent, QString input,
                                     AgentExecuteOptions options = {});

    // "sonnet", "opus", "haiku" or "default" in any letter case.
    static bool _isShortModelName(const QString& model);
    // The structured-output map of a final text under a JSON contract; its "status" is
    // "completed" or "validation_failed".
    static framework::Json _parseStructuredOutput(const QString& text,
                                                  const VelmicScenarioOutputContract& contract);

    const std::shared_ptr<AgentTools>& toolManager() const { return _toolManager; }

private:
    struct RunState;

    // (provider id, model id).
    std::pair<QString, QString> resolveModel(const std::optional<QString>& model) const;
    framework::Json toolDefinitions(const VelmicAgent& agent) const;
    QCoro::Task<> executeToolCall(RunState& run, QString name, QString toolCallId,
                                  framework::Json arguments);

    std::shared_ptr<ProviderManager> _providerManager;
    std::shared_ptr<AgentTools> _toolManager;
};

}  // namespace velmora

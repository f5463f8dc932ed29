#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "velmora/core/eventbus/velmic_bus.h"
#include "velmora/core/eventbus/velmic_events.h"

namespace velmora {

// Typed emitters over VelmicBus::instance(): each builds its event and hands it to the bus, so
// each throws what VelmicBus::emit throws.
class AgentEventStream {
public:
    void emitStart(const QString& agentId, const QString& agentName, const QString& task,
                   const std::optional<QString>& traceId = std::nullopt);
    void emitComplete(const QString& agentId, const QString& agentName,
                      const AgentResultData& result);
    void emitError(const QString& agentId, const QString& error,
                   const std::optional<QString>& traceId = std::nullopt);
    // Subscribes to AgentCompleteEvent.
    [[nodiscard]] VelmicSubscription onComplete(
        std::function<void(const AgentCompleteEvent&)> listener);
};

class ToolEventStream {
public:
    void emitBefore(const framework::Json& params, const QString& toolId,
                    const std::optional<QString>& toolCallId = std::nullopt);
    void emitAfter(const ToolEventExecutionResult& result, const QString& toolId,
                   const std::optional<QString>& toolCallId = std::nullopt);
    void emitError(const QString& error, const QString& toolId,
                   const std::optional<QString>& toolCallId = std::nullopt);
};

class SkillEventStream {
public:
    void emitStart(const QString& skillId, const QString& skillName);
    // A SkillCompleteEvent whose result is a success.
    void emitComplete(const QString& skillId);
    void emitError(const QString& error, const QString& skillId);
};

class MessageEventStream {
public:
    // A streaming MessageReceiveEvent stamped with `time`.
    void emitReceive(const QString& rawText, const QString& messageId,
                     const framework::Json& metadata, const QDateTime& time);
};

class WorkflowEventStream {
public:
    void emitStructuredOutputCompleted(const QString& messageId,
                                       const framework::Json& structuredOutput,
                                       const std::optional<QString>& scenarioId,
                                       const QDateTime& time);
    void emitStructuredOutputValidationFailed(const QList<QString>& errors,
                                              const QString& messageId,
                                              const std::optional<QString>& scenarioId,
                                              const QDateTime& time);
};

// The five emitters, shared by the whole process.
class EventStreamManager {
public:
    static EventStreamManager& instance();

    AgentEventStream agent;
    ToolEventStream tool;
    SkillEventStream skill;
    MessageEventStream message;
    WorkflowEventStream workflow;
};

}  // namespace velmora

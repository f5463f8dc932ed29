#include "velmora/core/eventbus/event_streams.h"

namespace velmora {

using framework::Json;

void AgentEventStream::emitStart(const QString& agentId, const QString& agentName,
                                 const QString& task, const std::optional<QString>& traceId) {
    AgentStartEvent event;
    event.agentId = agentId;
    event.agentName = agentName;
    event.task = task;
    event.traceId = traceId;
    VelmicBus::instance().emit(std::move(event));
}

void AgentEventStream::emitComplete(const QString& agentId, const QString& agentName,
                                    const AgentResultData& result) {
    AgentCompleteEvent event;
    event.agentId = agentId;
    event.agentName = agentName;
    event.result = result;
    VelmicBus::instance().emit(std::move(event));
}

void AgentEventStream::emitError(const QString& agentId, const QString& error,
                                 const std::optional<QString>& traceId) {
    AgentErrorEvent event;
    event.agentId = agentId;
    event.error = error;
    event.traceId = traceId;
    VelmicBus::instance().emit(std::move(event));
}

VelmicSubscription AgentEventStream::onComplete(
    std::function<void(const AgentCompleteEvent&)> listener) {
    return VelmicBus::instance().on<AgentCompleteEvent>(std::move(listener));
}

void ToolEventStream::emitBefore(const Json& params, const QString& toolId,
                                 const std::optional<QString>& toolCallId) {
    ToolExecuteBeforeEvent event;
    event.toolId = toolId;
    event.params = params;
    event.toolCallId = toolCallId;
    VelmicBus::instance().emit(std::move(event));
}

void ToolEventStream::emitAfter(const ToolEventExecutionResult& result, const QString& toolId,
                                const std::optional<QString>& toolCallId) {
    ToolExecuteAfterEvent event;
    event.toolId = toolId;
    event.result = result;
    event.toolCallId = toolCallId;
    VelmicBus::instance().emit(std::move(event));
}

void ToolEventStream::emitError(const QString& error, const QString& toolId,
                                const std::optional<QString>& toolCallId) {
    ToolErrorEvent event;
    event.toolId = toolId;
    event.error = error;
    event.toolCallId = toolCallId;
    VelmicBus::instance().emit(std::move(event));
}

void SkillEventStream::emitStart(const QString& skillId, const QString& skillName) {
    SkillStartEvent event;
    event.skillId = skillId;
    event.skillName = skillName;
    VelmicBus::instance().emit(std::move(event));
}

void SkillEventStream::emitComplete(const QString& skillId) {
    SkillCompleteEvent event;
    event.skillId = skillId;
    VelmicBus::instance().emit(std::move(event));
}

void SkillEventStream::emitError(const QString& error, const QString& skillId) {
    SkillErrorEvent event;
    event.skillId = skillId;
    event.error = error;
    VelmicBus::instance().emit(std::move(event));
}

void MessageEventStream::emitReceive(const QString& rawText, const QString& messageId,
                                     const Json& metadata, const QDateTime& time) {
    MessageReceiveEvent event;
    event.messageId = messageId;
    event.rawText = rawText;
    event.metadata = metadata;
    event.timestamp = time;
    VelmicBus::instance().emit(std::move(event));
}

void WorkflowEventStream::emitStructuredOutputCompleted(const QString& messageId,
                                                        const Json& structuredOutput,
                                                        const std::optional<QString>& scenarioId,
                                                        const QDateTime& time) {
    StructuredOutputCompletedEvent event;
    event.messageId = messageId;
    event.scenarioId = scenarioId;
    event.structuredOutput = structuredOutput;
    event.timestamp = time;
    VelmicBus::instance().emit(std::move(event));
}

void WorkflowEventStream::emitStructuredOutputValidationFailed(
    const QList<QString>& errors, const QString& messageId,
    const std::optional<QString>& scenarioId, const QDateTime& time) {
    StructuredOutputValidationFailedEvent event;
    event.messageId = messageId;
    event.scenarioId = scenarioId;
    event.errors = errors;
    event.timestamp = time;
    VelmicBus::instance().emit(std::move(event));
}

EventStreamManager& EventStreamManager::instance() {
    static EventStreamManager manager;
    return manager;
}

}  // namespace velmora

#include "velmora/core/eventbus/velmic_events.h"

#include "framework/core/json/json_text_form.h"

namespace velmora {

namespace {

QString orNullText(const std::optional<QString>& text) {
    return text.value_or(QStringLiteral("null"));
}

QString flagText(bool flag) { return flag ? QStringLiteral("true") : QStringLiteral("false"); }

QString lengthOnly(const QString& text) { return QStringLiteral("<%1 chars>").arg(text.size()); }

}  // namespace

QString AgentStartEvent::toString() const {
    return QStringLiteral("AgentStart(agentId: %1, agentName: %2, task: %3, traceId: %4)")
        .arg(agentId, agentName, task, orNullText(traceId));
}

QString AgentStartEvent::logText() const {
    return QStringLiteral("AgentStart(agentId: %1, agentName: %2, task: %3, traceId: %4)")
        .arg(agentId, agentName, lengthOnly(task), orNullText(traceId));
}

QString AgentStepEvent::toString() const {
    return QStringLiteral("AgentStep(agentId: %1, step: %2, progress: %3%)")
        .arg(agentId, step, QString::number(progress));
}

QString AgentCompleteEvent::toString() const {
    return QStringLiteral("AgentComplete(agentId: %1, agentName: %2, success: %3)")
        .arg(agentId, agentName, flagText(result.success));
}

QString AgentErrorEvent::toString() const {
    return QStringLiteral("AgentError(agentId: %1, error: %2)").arg(agentId, error);
}

QString ToolExecuteBeforeEvent::toString() const {
    return QStringLiteral("ToolExecuteBefore(toolId: %1, params: %2)")
        .arg(toolId, framework::json::textForm(params));
}

QString ToolExecuteBeforeEvent::logText() const {
    return QStringLiteral("ToolExecuteBefore(toolId: %1, params: %2)")
        .arg(toolId, lengthOnly(framework::json::textForm(params)));
}

QString ToolExecuteAfterEvent::toString() const {
    return QStringLiteral("ToolExecuteAfter(toolId: %1, success: %2)")
        .arg(toolId, flagText(result.success));
}

QString ToolErrorEvent::toString() const {
    return QStringLiteral("ToolError(toolId: %1, error: %2)").arg(toolId, error);
}

QString SkillStartEvent::toString() const {
    return QStringLiteral("SkillStart(skillId: %1, skillName: %2)").arg(skillId, skillName);
}

QString SkillCompleteEvent::toString() const {
    return QStringLiteral("SkillComplete(skillId: %1, success: %2)")
        .arg(skillId, flagText(result.success));
}

QString SkillErrorEvent::toString() const {
    return QStringLiteral("SkillError(skillId: %1, error: %2)").arg(skillId, error);
}

QString MessageReceiveEvent::toString() const {
    return QStringLiteral("MessageReceive(messageId: %1, streaming: %2)")
        .arg(messageId, flagText(streaming));
}

QString StructuredOutputCompletedEvent::toString() const {
    return QStringLiteral("StructuredOutputCompleted(messageId: %1, scenarioId: %2)")
        .arg(messageId, orNullText(scenarioId));
}

QString StructuredOutputValidationFailedEvent::toString() const {
    return QStringLiteral(
               "StructuredOutputValidationFailed(messageId: %1, scenarioId: %2, "
               "errors: %3)")
        .arg(messageId, orNullText(scenarioId), QString::number(errors.size()));
}

QString OpenFileEvent::toString() const { return QStringLiteral("OpenFile(path: %1)").arg(path); }

QString OpenFileEvent::logText() const {
    return QStringLiteral("OpenFile(path: %1 chars)").arg(path.size());
}

}  // namespace velmora

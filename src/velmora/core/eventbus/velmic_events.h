#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "velmora/core/eventbus/skill_execution_result.h"

namespace velmora {

// The events of the agent framework's bus. Listeners subscribe by exact class; the text forms
// are for logs.
struct AppEvent {
    std::optional<QDateTime> timestamp;  // set only by the message and workflow events

    virtual ~AppEvent() = default;
    // The class name, as log lines print it.
    virtual QString className() const = 0;
    virtual QString toString() const = 0;
    // The text form for the bus's debug line: clinical text (tool parameters, an agent's task)
    // appears only by its length.
    virtual QString logText() const { return toString(); }
};

struct AgentEvent : AppEvent {};
struct ToolEvent : AppEvent {};
struct SkillEvent : AppEvent {};
struct MessageEvent : AppEvent {};
struct WorkflowEvent : AppEvent {};

// The payload of an agent's completion: "duration" (ms), "iterations", "tool_calls" and, when
// present, "structuredOutput" in the metadata.
struct AgentResultData {
    bool success = false;
    std::optional<QString> output;
    framework::Json metadata = framework::Json::object();

    bool operator==(const AgentResultData&) const = default;
};

struct ToolEventExecutionResult {
    bool success = false;

    bool operator==(const ToolEventExecutionResult&) const = default;
};

struct AgentStartEvent : AgentEvent {
    QString agentId;
    QString agentName;
    QString task;
    std::optional<QString> traceId;

    QString className() const override { return QStringLiteral("AgentStartEvent"); }
    QString toString() const override;
    QString logText() const override;
};

struct AgentStepEvent : AgentEvent {
    QString agentId;
    QString step;         // "iteration", …
    qint64 progress = 0;  // percent

    QString className() const override { return QStringLiteral("AgentStepEvent"); }
    QString toString() const override;
};

struct AgentCompleteEvent : AgentEvent {
    QString agentId;
    QString agentName;
    AgentResultData result;

    QString className() const override { return QStringLiteral("AgentCompleteEvent"); }
    QString toString() const override;
};

struct AgentErrorEvent : AgentEvent {
    QString agentId;
    QString error;
    std::optional<QString> traceId;  // the run that failed, as its AgentStartEvent named it

    QString className() const override { return QStringLiteral("AgentErrorEvent"); }
    QString toString() const override;
};

struct ToolExecuteBeforeEvent : ToolEvent {
    QString toolId;
    framework::Json params = framework::Json::object();
    std::optional<QString> toolCallId;

    QString className() const override { return QStringLiteral("ToolExecuteBeforeEvent"); }
    QString toString() const override;
    QString logText() const override;
};

struct ToolExecuteAfterEvent : ToolEvent {
    QString toolId;
    ToolEventExecutionResult result;
    std::optional<QString> toolCallId;

    QString className() const override { return QStringLiteral("ToolExecuteAfterEvent"); }
    QString toString() const override;
};

struct ToolErrorEvent : ToolEvent {
    QString toolId;
    QString error;
    std::optional<QString> toolCallId;

    QString className() const override { return QStringLiteral("ToolErrorEvent"); }
    QString toString() const override;
};

struct SkillStartEvent : SkillEvent {
    QString skillId;
    QString skillName;

    QString className() const override { return QStringLiteral("SkillStartEvent"); }
    QString toString() const override;
};

struct SkillCompleteEvent : SkillEvent {
    QString skillId;
    SkillExecutionResult result{true};

    QString className() const override { return QStringLiteral("SkillCompleteEvent"); }
    QString toString() const override;
};

struct SkillErrorEvent : SkillEvent {
    QString skillId;
    QString error;

    QString className() const override { return QStringLiteral("SkillErrorEvent"); }
    QString toString() const override;
};

struct MessageReceiveEvent : MessageEvent {
    QString messageId;
    QString rawText;
    bool streaming = true;
    framework::Json metadata = framework::Json::object();

    QString className() const override { return QStringLiteral("MessageReceiveEvent"); }
    QString toString() const override;
};

struct StructuredOutputCompletedEvent : WorkflowEvent {
    QString messageId;
    std::optional<QString> scenarioId;
    framework::Json structuredOutput = framework::Json::object();

    QString className() const override { return QStringLiteral("StructuredOutputCompletedEvent"); }
    QString toString() const override;
};

struct StructuredOutputValidationFailedEvent : WorkflowEvent {
    QString messageId;
    std::optional<QString> scenarioId;
    QList<QString> errors;

    QString className() const override {
        return QStringLiteral("StructuredOutputValidationFailedEvent");
    }
    QString toString() const override;
};

// Asks the open file viewers to show the workspace file at `path`. Nothing sends it yet.
struct OpenFileEvent : AppEvent {
    QString path;

    QString className() const override { return QStringLiteral("OpenFileEvent"); }
    QString toString() const override;
    // The path only by its length.
    QString logText() const override;
};

}  // namespace velmora

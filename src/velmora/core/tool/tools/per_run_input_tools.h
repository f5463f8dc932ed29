#pragma once

#include <QHash>
#include <QString>
#include <optional>

#include "velmora/core/tool/tool_definition.h"

namespace velmora {

// A tool without parameters that hands the model the one input a host bound for the call's
// execution (the "executionId" of its context), kept in a map by execution id. The tool manager
// refuses these tools unless a host granted them for the run, and ends an execution's binding
// when the run ends. Nothing in this system binds an input, so a call always answers the tool's
// missing-binding error.
// UI thread only.
class PerRunInputTool : public ToolDefinition {
public:
    // {"type": "object", "properties": {}, "additionalProperties": false}.
    Json inputSchema() const override;
    // True exactly for an empty parameter map.
    bool validateParameters(const Json& params) const override;
    QCoro::Task<ToolExecutionResult> execute(Json params, ToolContext context) override;

    // Drops the binding of the execution, if any.
    virtual void endExecution(const QString& executionId) = 0;

protected:
    // (output, title) of a call without a binding.
    virtual std::pair<QString, QString> missingBinding() const = 0;
};

// "read_transcript": the transcript snapshot authorised for the current execution.
class ReadTranscriptTool : public PerRunInputTool {
public:
    QString id() const override;
    QString description() const override;
    void endExecution(const QString& executionId) override;

private:
    // Present only when its first field is set.
    struct TranscriptExecutionBinding {
        std::optional<QString> transcriptPath;
    };

    std::pair<QString, QString> missingBinding() const override;

    QHash<QString, TranscriptExecutionBinding> _bindings;
};

// "read_document_baseline": the document baseline authorised for the current execution.
class ReadDocumentBaselineTool : public PerRunInputTool {
public:
    QString id() const override;
    QString description() const override;
    void endExecution(const QString& executionId) override;

private:
    struct BaselineExecutionBinding {
        QString baselinePath;
    };

    std::pair<QString, QString> missingBinding() const override;

    QHash<QString, BaselineExecutionBinding> _bindings;
};

}  // namespace velmora

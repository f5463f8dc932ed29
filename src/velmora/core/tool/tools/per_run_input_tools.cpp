#include "velmora/core/tool/tools/per_run_input_tools.h"

namespace velmora {

Json PerRunInputTool::inputSchema() const {
    return {{"type", "object"}, {"properties", Json::object()}, {"additionalProperties", false}};
}

bool PerRunInputTool::validateParameters(const Json& params) const {
    return params.is_object() && params.empty();
}

QCoro::Task<ToolExecutionResult> PerRunInputTool::execute(Json params, ToolContext context) {
    Q_UNUSED(params);
    Q_UNUSED(context);
    // No host binds an input in this system: every execution, with an id or without, is one
    // without a binding.
    auto [output, title] = missingBinding();
    co_return ToolExecutionResult::error(std::move(output), std::move(title));
}

QString ReadTranscriptTool::id() const { return QStringLiteral("read_transcript"); }

QString ReadTranscriptTool::description() const {
    return QStringLiteral(
        "Read the transcript snapshot authorized for the current execution. It does not search "
        "for other or newer transcripts.");
}

void ReadTranscriptTool::endExecution(const QString& executionId) { _bindings.remove(executionId); }

std::pair<QString, QString> ReadTranscriptTool::missingBinding() const {
    return {QStringLiteral("transcript.input_binding_missing"),
            QStringLiteral("Transcript Input Unavailable")};
}

QString ReadDocumentBaselineTool::id() const { return QStringLiteral("read_document_baseline"); }

QString ReadDocumentBaselineTool::description() const {
    return QStringLiteral(
        "Read the document baseline authorized for the current execution. It never searches the "
        "workspace.");
}

void ReadDocumentBaselineTool::endExecution(const QString& executionId) {
    _bindings.remove(executionId);
}

std::pair<QString, QString> ReadDocumentBaselineTool::missingBinding() const {
    return {QStringLiteral("document_baseline.input_binding_missing"),
            QStringLiteral("Document Baseline Unavailable")};
}

}  // namespace velmora

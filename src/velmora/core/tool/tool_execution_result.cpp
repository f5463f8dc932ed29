#include "velmora/core/tool/tool_execution_result.h"

namespace velmora {

QString toolErrorContinuationName(ToolErrorContinuation continuation) {
    return continuation == ToolErrorContinuation::haltConversation
               ? QStringLiteral("haltConversation")
               : QStringLiteral("returnToModel");
}

QString toString(ToolErrorContinuation continuation) {
    return QStringLiteral("ToolErrorContinuation.") + toolErrorContinuationName(continuation);
}

Json ToolMetadata::toJson() const {
    Json out = Json::object();
    if (truncated) out["truncated"] = *truncated;
    if (outputPath) out["outputPath"] = *outputPath;
    if (extra.is_object()) {
        for (const auto& [key, value] : extra.items()) out[key] = value;
    }
    return out;
}

bool ToolMetadata::isError() const {
    if (!extra.is_object()) return false;
    const auto it = extra.find("error");
    return it != extra.end() && it->is_boolean() && it->get<bool>();
}

Json FileAttachment::toJson() const {
    return Json{{"id", id},
                {"session_id", sessionId},
                {"message_id", messageId},
                {"type", type},
                {"mime", mime},
                {"url", url}};
}

ToolExecutionResult::ToolExecutionResult(QString title, QString output, ToolMetadata metadata,
                                         std::optional<QList<FileAttachment>> attachments)
    : _title(std::move(title)),
      _output(std::move(output)),
      _metadata(std::move(metadata)),
      _attachments(std::move(attachments)) {}

ToolExecutionResult ToolExecutionResult::success(QString output, QString title,
                                                 ToolMetadata metadata) {
    return ToolExecutionResult(std::move(title), std::move(output), std::move(metadata));
}

ToolExecutionResult ToolExecutionResult::error(QString output, QString title,
                                               ToolErrorContinuation continuation,
                                               const ToolMetadata& metadata) {
    ToolMetadata marked{metadata.truncated, metadata.outputPath, Json::object()};
    if (metadata.extra.is_object()) {
        for (const auto& [key, value] : metadata.extra.items()) marked.extra[key] = value;
    }
    marked.extra["error"] = true;
    marked.extra["errorContinuation"] = toolErrorContinuationName(continuation);
    return ToolExecutionResult(std::move(title), std::move(output), std::move(marked));
}

ToolErrorContinuation ToolExecutionResult::errorContinuation() const {
    const Json& extra = _metadata.extra;
    if (!extra.is_object()) return ToolErrorContinuation::returnToModel;
    const auto it = extra.find("errorContinuation");
    if (it != extra.end() && it->is_string() && it->get<std::string>() == "haltConversation") {
        return ToolErrorContinuation::haltConversation;
    }
    return ToolErrorContinuation::returnToModel;
}

Json ToolExecutionResult::toJson() const {
    Json out{{"title", _title}, {"output", _output}, {"metadata", _metadata.toJson()}};
    if (_attachments) {
        Json list = Json::array();
        for (const FileAttachment& attachment : *_attachments) list.push_back(attachment.toJson());
        out["attachments"] = std::move(list);
    }
    return out;
}

}  // namespace velmora

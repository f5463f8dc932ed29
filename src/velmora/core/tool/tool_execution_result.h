#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace velmora {

using framework::Json;

// What follows a failed tool call: the failure text goes back to the model and the conversation
// goes on, or the turn ends as failed.
enum class ToolErrorContinuation { returnToModel, haltConversation };

// "returnToModel" / "haltConversation".
QString toolErrorContinuationName(ToolErrorContinuation continuation);
// "ToolErrorContinuation." + the name.
QString toString(ToolErrorContinuation continuation);

// Flags and structured data of a tool result. `extra` is written at the top level of the JSON
// form, in its own order; "error" (true) marks a failed call, "errorContinuation" names what
// follows it and "continueConversation" (false) ends the turn after a successful call.
struct ToolMetadata {
    std::optional<bool> truncated;
    std::optional<QString> outputPath;
    Json extra = Json::object();
    // False for a result that must not answer a repeat of its call (the user was asked for
    // it, and is asked again). Never written.
    bool reusable = true;

    // "truncated" and "outputPath" when set, then every extra entry (an extra entry of the same
    // name overwrites the field).
    Json toJson() const;
    // True only when "error" is the boolean true: a text or code there is a plain result.
    bool isError() const;
};

// A file a call produced for the model and the UI: `url` is "data:<mime>;base64,<bytes>".
struct FileAttachment {
    QString id;
    QString sessionId;
    QString messageId;
    QString type = QStringLiteral("file");
    QString mime;
    QString url;

    // "id", "session_id", "message_id", "type", "mime", "url".
    Json toJson() const;
};

// The answer of one tool call. A failure is a result made by `error`, never an exception.
class ToolExecutionResult {
public:
    ToolExecutionResult(QString title, QString output, ToolMetadata metadata = {},
                        std::optional<QList<FileAttachment>> attachments = std::nullopt);

    static ToolExecutionResult success(QString output, QString title, ToolMetadata metadata = {});
    // Keeps `truncated` and `outputPath` of `metadata`; the extra map is a copy of its entries,
    // then "error" = true and "errorContinuation" = the continuation's name.
    static ToolExecutionResult error(
        QString output, QString title,
        ToolErrorContinuation continuation = ToolErrorContinuation::returnToModel,
        const ToolMetadata& metadata = {});

    const QString& title() const { return _title; }
    const QString& output() const { return _output; }
    const ToolMetadata& metadata() const { return _metadata; }
    const std::optional<QList<FileAttachment>>& attachments() const { return _attachments; }
    bool isError() const { return _metadata.isError(); }
    // The continuation named in the metadata; returnToModel when missing, not text or unknown.
    ToolErrorContinuation errorContinuation() const;

    // {"title", "output", "metadata"} and "attachments" only when there are attachments.
    Json toJson() const;

private:
    QString _title;
    QString _output;
    ToolMetadata _metadata;
    std::optional<QList<FileAttachment>> _attachments;
};

}  // namespace velmora

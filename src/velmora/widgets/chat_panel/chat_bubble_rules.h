#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "framework/core/json/json.h"
#include "velmora/core/output/output_envelope.h"
#include "velmora/widgets/scenario_ui/scenario_ui_renderer.h"

namespace velmora {

struct ChatMessage;
struct FilePart;
struct MessagePart;

// The decisions of the chat bubble, apart from its widgets. Pure functions of the message;
// values of an unexpected type count as absent.

// The text a user message shows: the composer's display content, else the metadata's, else the
// content, trimmed.
QString _displayContentForUserMessage(const ChatMessage& message);
// The attachment maps: "careMurnInput"'s "attachments" list, else the metadata's, maps only.
QList<framework::Json> _extractAttachmentMetadata(const ChatMessage& message);
std::shared_ptr<FilePart> _filePartFromAttachmentMetadata(const ChatMessage& message,
                                                          const framework::Json& attachment);
// The message's own parts when it has any, else one file part per attachment map.
QList<std::shared_ptr<MessagePart>> _resolveRenderableParts(const ChatMessage& message);
// "42s" or "2m 5s" for the reasoning's length ÷ 150 characters, between 1 and 9999 seconds.
QString _estimateReasoningTime(const QString& reasoning);
// The envelope of a completed structured output whose blocks are shown, or none.
std::optional<OutputEnvelope> structuredOutputEnvelope(const ChatMessage& message);
// "renderPolicy" "hideRawJson" or "hide_raw_json".
bool _structuredOutputHidesRawText(const ChatMessage& message);
// The scenario UI context of a message with a UI value or an accepted status, or none.
std::optional<ScenarioUiRenderContext> scenarioUiContext(const ChatMessage& message);

}  // namespace velmora

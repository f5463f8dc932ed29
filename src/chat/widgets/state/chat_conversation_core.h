#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace chat {

// Helpers for raw message frames before they are decoded.
namespace chat_conversation_core {

// The frame's "type" when it is a number (truncated toward zero); none otherwise, also for a
// numeric text or a frame that is no object.
std::optional<qint64> readMessageType(const framework::Json& frame);

// The frame's "id" when it is a text that is not blank; otherwise a fresh UUID v4 text.
QString ensureMessageId(const framework::Json& frame);

}  // namespace chat_conversation_core

}  // namespace chat

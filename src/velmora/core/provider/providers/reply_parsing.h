#pragma once

#include <QList>

#include "framework/core/json/json.h"
#include "velmora/core/provider/models/message.h"

namespace velmora {

// Reading a vendor's whole answer. Fields of the wrong type throw JsonTypeError.
namespace reply_parsing {

// The tool-call parts of an OpenAI-style message's "tool_calls": arguments decoded from their
// JSON text ({"raw": text} when that fails, with a warning when `warn`), an object as it is,
// anything else empty; an entry without "function" is skipped.
QList<ContentPart> toolCallParts(const framework::Json& message, bool warn);
// "prompt_tokens", "completion_tokens" and "total_tokens" of the reply's "usage", 0 when absent.
ChatCompletionUsage openAIUsage(const framework::Json& reply);
// The reply's "id" and "model", empty when absent.
ChatCompletionResponse responseHeader(const framework::Json& reply);

}  // namespace reply_parsing

}  // namespace velmora

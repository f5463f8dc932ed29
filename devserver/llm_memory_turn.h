#pragma once

#include <optional>

#include "devserver/llm_stand_in.h"

namespace devserver {

// The stand-in's answer to a personal agent's memory update: when a chat request (OpenAI style,
// streamed or whole) ends with a user message that asks for "MEMORY.md" under "# 近期工作活动",
// a memory file with a "## 重点事项" section listing the first line of each activity of the
// prompt (up to ten) and a "## 待跟进" section, as a model would, so the update keeps the model's
// file instead of falling back to the rules. None for any other request.
std::optional<LlmReply> memoryUpdateTurn(const Json& body);

}  // namespace devserver

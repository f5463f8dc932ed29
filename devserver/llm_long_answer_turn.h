#pragma once

#include <optional>

#include "devserver/llm_stand_in.h"

namespace devserver {

// The stand-in's long answer, for watching a stream by hand: when a streamed chat request (OpenAI
// style) ends with a user message whose text holds "长回答" (for example "请给一个长回答"), several
// KB of markdown with headings, a table, formulas in "\( … \)" and "\[ … \]" and a fenced code
// block, in content pieces of a few characters each a short pause apart, so it streams over
// several seconds, then "stop". Tools offered or not, it calls none. None for any other request.
std::optional<LlmReply> longAnswerTurn(const Json& body);

}  // namespace devserver

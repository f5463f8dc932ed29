#pragma once

#include <optional>

#include "devserver/llm_stand_in.h"

namespace devserver {

// The stand-in's answer to an unscripted streamed chat request (OpenAI style) that offers tools:
// after a user message, one tool round that lists the workspace (the first offered of "glob",
// "list_directory", "ls") and adds two todo drafts ("todowrite"), with whichever of the two is
// offered; once tool results came back, a short markdown answer with a table and a formula in
// "\[ … \]". None when neither tool is offered or the request is not of that shape. When
// "validate_creative_spec" and "render_creative_artifact" are offered, the card-workflow bench's
// turn instead: validate a three-card form, render it once validated, then a short answer. When
// "zareve_record_production_page" and "deliver_zareve_draft" are offered, the knowledge-library
// bench's turn of llm_zareve_bench_turn.h.
std::optional<LlmReply> defaultChatTurn(const Json& body);

}  // namespace devserver

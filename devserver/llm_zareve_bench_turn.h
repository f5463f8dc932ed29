#pragma once

#include <optional>

#include "devserver/llm_stand_in.h"

namespace devserver {

// The knowledge-library bench's scripted agent, read from the conversation since its last user
// message: search Europe PMC for hypertension guidelines, fetch every hit of the page, record the
// page with the fetched sources' artifact refs, and go on with the next page while the record
// answers "nextPage"; once the record says the collection is complete, deliver one guideline
// digest (resource type "atomic", which the local candidate build accepts) citing every fetched
// source, then answer briefly. A failed step (no hits, a refused record, a delivery that must
// continue) ends the turn with a short answer naming it. None when the conversation has no user
// message.
std::optional<LlmReply> zareveBenchTurn(const Json& messages);

}  // namespace devserver

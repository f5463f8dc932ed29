#pragma once

namespace devserver {

class DevServer;

// The stored rows of the studio datasets: 45 rows of the seeded knowledge base (one of them of
// format 10, the rest retrieval chunks), their pages of 20 and the batched chunk upload, which
// stores each chunk with a new id and answers the stored chunks.
void registerRagEndpoints(DevServer& server);

}  // namespace devserver

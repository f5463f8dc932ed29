#pragma once

namespace devserver {

class DevServer;

// Norm administration: 45 norms over three tools, the account's configuration capabilities and
// the draft, publish and disable mutations, each checked against those capabilities.
void registerSolutionAdminEndpoints(DevServer& server);

}  // namespace devserver

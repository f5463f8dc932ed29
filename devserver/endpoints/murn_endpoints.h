#pragma once

namespace devserver {

class DevServer;

// Personal agents (Murns): their configurations, profiles, memory topics, activities and dream
// runs, each kept per account; the account always comes from the token.
void registerMurnEndpoints(DevServer& server);

}  // namespace devserver

#pragma once

namespace devserver {

class DevServer;

// The skill market below "/workbench/": 46 seeded skills over the 12 package groups, their
// details and the install and uninstall of a skill by a Murn. Every `murnId` must name a Murn
// profile of the token's account, else 406.
void registerSkillMarketEndpoints(DevServer& server);

}  // namespace devserver

#pragma once

namespace devserver {

class DevServer;

// The skill market below "/workbench/": 46 seeded skills over the 12 package groups, their
// details, the install and uninstall of a skill by a Murn, and publishing (ids from 3000). Every
// `murnId` must name a Murn profile of the token's account, else 406.
void registerSkillMarketEndpoints(DevServer& server);

}  // namespace devserver

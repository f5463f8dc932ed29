#pragma once

namespace devserver {

class DevServer;

// Personal agents (Murns): their configurations, profiles, memory topics, activities and dream
// runs, each kept per account; the account always comes from the token.
void registerMurnEndpoints(DevServer& server);
// The demo account's default Murn "智能助手" and the custom "科研助手", each with a stored
// configuration in the research work mode, for a stand-in run by hand; nothing when the account
// has Murns already.
void seedDemoMurns(DevServer& server);
// One completed account run and one of the default Murn ("default"), finished yesterday at
// 21:00, for the demo account of a stand-in run by hand; nothing when it has runs already.
void seedDemoDreamRuns(DevServer& server);

}  // namespace devserver

#pragma once

namespace devserver {

class DevServer;

// The studio's agents with their attached resources, the task timers and triggers they link to,
// and the resource library's media lists. Seeded for the demo tenant: an official agent of type
// 1 and agents of types 4 (the demo account's, with two resources, a timer and triggers "a,b")
// and 5 (the administrator's, triggers "a, b"). Every change of an agent or of its resources
// answers 406 unless the caller owns the agent or is an administrator.
void registerStudioAgentEndpoints(DevServer& server);

}  // namespace devserver

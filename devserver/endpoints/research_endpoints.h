#pragma once

namespace devserver {

class DevServer;

// The research workspace of the demo tenant: the dashboard's figures with seven days of answer
// and entry counts, the latest questionnaire answers and data entries, subjects by id and the
// account's stored agent conversations. Seeded with three subjects in group 7.
void registerResearchEndpoints(DevServer& server);

}  // namespace devserver

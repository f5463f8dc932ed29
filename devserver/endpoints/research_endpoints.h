#pragma once

namespace devserver {

class DevServer;

// The research workspace of the demo tenant: the dashboard's figures with seven days of answer
// and entry counts, the latest questionnaire answers and data entries and subjects by id. Seeded
// with three subjects in group 7.
void registerResearchEndpoints(DevServer& server);

}  // namespace devserver

#pragma once

#include <memory>

namespace devserver {

class DevServer;
struct ProjectDirectory;

// The research workspace of the demo tenant: the dashboard's figures with seven days of answer
// and entry counts, the latest questionnaire answers and data entries and subjects by id. Seeded
// with three subjects in group 7.
void registerResearchEndpoints(DevServer& server);

// The dashboard's figures for each edition: the projects the caller's project list shows, their
// groups in use and the caller's subjects in them, with the seven days of answers and entries.
void registerResearchStatistic(DevServer& server, std::shared_ptr<ProjectDirectory> directory);

}  // namespace devserver

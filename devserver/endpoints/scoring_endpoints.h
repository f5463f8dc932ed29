#pragma once

namespace devserver {

class DevServer;

// The clinical review's scorings: the scoring configuration (chiefComplaint, hisPresent and
// hisPast; without "required" when DEVSERVER_SCORING_CONFIG_NO_REQUIRED is "1"), the expert
// scorings with their quoted passages, the model scorings and the paged history (201 seeded
// expert scorings). Scorings of another account are never listed and refused by id with 406.
void registerScoringEndpoints(DevServer& server);

}  // namespace devserver

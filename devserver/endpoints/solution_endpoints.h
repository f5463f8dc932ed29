#pragma once

namespace devserver {

class DevServer;

// The digital assessment solutions: the library and its versions, snapshots and bindings
// issued live, and the execution sessions, quality assessments, reports and longitudinal
// analysis of the first research project's groups.
void registerSolutionEndpoints(DevServer& server);

}  // namespace devserver

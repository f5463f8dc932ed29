#pragma once

#include <memory>

namespace devserver {

class DevServer;
struct ProjectDirectory;

// The push plans of the research groups: pages, one plan, creation, update, status changes and
// test runs. Seeded on group 7 (navigation 101) with plans of every status, odd rule texts, a
// start-type-3 parent with 14 per-subject plans and test-run logs over three days; plan 3's test
// run fails. Writes need the group's project (owner, member or administrator); status 1 only
// follows 0, and 0 only follows 1, 2 or 3.
void registerScheduleEndpoints(DevServer& server, std::shared_ptr<ProjectDirectory> directory);

}  // namespace devserver

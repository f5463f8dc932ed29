#pragma once

namespace devserver {

class DevServer;

// The research projects, members, groups and navigation categories of the project client, over
// the seeded ProjectDirectory, and one subject's short and full record lists. Projects, groups
// and members are visible to a project's owner, its members and administrators; any other id
// answers 406. Registers the push-plan endpoints over the same projects.
void registerProjectEndpoints(DevServer& server);

}  // namespace devserver

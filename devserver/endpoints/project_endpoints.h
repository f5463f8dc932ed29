#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace devserver {

class DevServer;

// The research projects, members, groups and navigation categories of the project client, over
// the seeded ProjectDirectory, and one subject's short and full record lists. Projects, groups
// and members are visible to a project's owner, its members and administrators; any other id
// answers 406. Registers the push-plan endpoints over the same projects.
void registerProjectEndpoints(DevServer& server);

// The content entry `nodeId` of research navigation `navId` as the stand-in answers it, if the
// navigation holds one.
std::optional<framework::Json> navigationEntry(qint64 navId, qint64 nodeId, const QString& siteUrl);

}  // namespace devserver

#pragma once

#include <QList>
#include <optional>

#include "framework/core/json/json.h"

namespace devserver {

class DevDatabase;
using framework::Json;

// The research projects, groups and members of the stand-in, shared by the project and the
// schedule endpoints. Kept in memory: a restart seeds them again.
struct ProjectDirectory {
    QList<Json> projects;
    QList<Json> groups;
    QList<Json> members;
    qint64 nextId = 1000;

    // The project or group with that id; nullptr when there is none.
    Json* project(qint64 id);
    Json* group(qint64 id);
    // True for the project's owner, its members and administrators (types 0 and 1000).
    bool mayWork(DevDatabase& database, qint64 accountId, qint64 projectId);
    // A group of a project: as mayWork; a task group without a project: its owner or an
    // administrator.
    bool mayWorkOnGroup(DevDatabase& database, qint64 accountId, const Json& group);
    // The group the caller may work on; a foreign or unknown id answers 406.
    Json& workableGroup(DevDatabase& database, qint64 accountId, qint64 groupId);
    // The same for a project.
    Json& workableProject(DevDatabase& database, qint64 accountId, qint64 projectId);
    // The projects the caller's project list shows: those created in an edition (their
    // "language") in that edition's list alone; of the others, every workable one for the
    // research edition's language type, only the first for any other.
    QList<Json> listedProjects(DevDatabase& database, qint64 accountId, qint64 languageType);
};

// Two projects of the demo account (follow-up modes 0 and 1); the first with three groups in
// use (group 7 on navigation 101 ending 90 days ahead, group 10 on navigation 101 without an
// end, group 8 without a navigation) and disabled group 11, two members (one without a
// creation time); the second without groups; a third, ended 35 days ago, without groups. Also
// seeds forty active expert accounts in the demo tenant. With a clinic account (> 0), also the
// clinical review's task group `kReviewTaskGroupId` without a project, owned by that account.
ProjectDirectory seededProjectDirectory(DevDatabase& database, qint64 clinicAccountId);

// The task group of the clinical review's seeded task boards.
inline constexpr qint64 kReviewTaskGroupId = 70;

}  // namespace devserver

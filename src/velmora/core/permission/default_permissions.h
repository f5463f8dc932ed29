#pragma once

#include "velmora/core/permission/permission_ruleset.h"

namespace velmora {

// The app-wide permission rules the permission store and checker start from.
class DefaultPermissions {
public:
    // A new ruleset: everything allowed except reading secrets (ask), writing and creating
    // outside the application's own sources and notes (ask), and writing secrets (deny).
    static PermissionRuleset defaults();
};

}  // namespace velmora

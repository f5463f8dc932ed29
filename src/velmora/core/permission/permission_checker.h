#pragma once

#include <QString>

#include "velmora/core/permission/permission_ruleset.h"

namespace velmora {

// Holds the app-wide permission rules; it answers no requests (the tool manager decides where
// "ask" and "deny" apply).
class PermissionChecker {
public:
    explicit PermissionChecker(PermissionRuleset ruleset);

    const PermissionRuleset& ruleset() const { return _ruleset; }
    // "PermissionChecker(ruleset: PermissionRuleset(categories: …))".
    QString toString() const;

private:
    PermissionRuleset _ruleset;
};

}  // namespace velmora

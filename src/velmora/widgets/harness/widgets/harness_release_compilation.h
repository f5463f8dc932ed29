#pragma once

#include <QList>

#include "framework/core/json/json.h"
#include "models/harness/harness_policy_records.h"

namespace velmora {

// The loaded policies of a context, one list per type, in server order; a page not loaded is an
// empty list.
struct HarnessContextPolicies {
    QList<models::HarnessPolicy> plugin;
    QList<models::HarnessPolicy> skill;
    QList<models::HarnessPolicy> agent;
    QList<models::HarnessPolicy> scenario;
};

// The manifest of a new release: "plugins", "skills", "agentPolicies" and "scenarios", each the
// concatenation of the stored items of that type's policies, policy by policy, item by item.
// Nothing is de-duplicated or filtered; unreadable content contributes nothing. Never fails.
framework::Json compileCurrentPoliciesManifest(const HarnessContextPolicies& policies);

}  // namespace velmora

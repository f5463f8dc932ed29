#pragma once

#include "client/features/common/registration_module.h"

namespace client {

// The agent runtime and sessions: the app-wide agent registry, the permission checker over the
// default rules, the permission store, the compaction service (over the provider layer's
// manager and store, registered before it) and the compaction store, at their places among the
// agent framework's services.
RegistrationModule agentRuntimeRegistration();

}  // namespace client

#pragma once

#include "client/config/registration_module.h"

namespace client {

// The agent UI state stores of one login: the resource registry and observability stores, the
// session store, the harness store and its first sync, registered after login and released by
// the account teardown.
RegistrationModule agentStoresRegistration();

}  // namespace client

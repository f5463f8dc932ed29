#pragma once

#include "client/features/common/registration_module.h"

namespace client {

// The agent UI state stores: the global agent selection and chat (AgentExecutionStore and
// MessageStore) at start-up, and per login the resource registry and observability stores, the
// session store, the harness store and its first sync, released by the account teardown.
RegistrationModule agentStoresRegistration();

}  // namespace client

#pragma once

#include "client/config/registration_module.h"

namespace client {

// The global agent selection and the global chat: AgentExecutionStore and MessageStore.
RegistrationModule agentStoresRegistration();

}  // namespace client

#pragma once

#include "client/features/common/registration_module.h"

namespace client {

// The chat conversations: the chat manager over the chat node, the answer cache and the user
// API, and the chat package's progress store, at start-up.
RegistrationModule chatRegistration();

}  // namespace client

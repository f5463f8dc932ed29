#pragma once

#include "client/features/common/registration_module.h"

namespace client {

// The LLM provider layer: the provider store and the provider manager among the agent
// framework's services (the manager initialised right after it is registered), and the
// provider credentials once the environment is applied: the deployment's default keys of
// "aliyun", "volcengine" and "ombrix", and the web-search key of "bocha" (BOCHA_API_KEY, else
// the deployment's), saved through the manager. No key is logged.
RegistrationModule providerRegistration();

}  // namespace client

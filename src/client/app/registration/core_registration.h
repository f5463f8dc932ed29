#pragma once

#include "client/app/startup_options.h"
#include "client/features/common/registration_module.h"

namespace client {

// Network, storage and account core: the error store (a factory), the app store, the platform
// preferences (an asynchronous singleton) and their helpers, the six local SQLite providers, the
// HTTP client with DioClient and RestClient, the gateway client with its gate, chat and
// training nodes, the account, app, chat and embedding REST clients, the account, app, embedding
// and gateway repositories and the auth store.
RegistrationModule coreRegistration(StartupOptions options);

}  // namespace client

#pragma once

#include "client/features/common/registration_module.h"

namespace client {

// Resource registry models: ZareveApi and ZareveAdminApi among the first REST clients, MurnApi
// and HarnessApi after SessionApi; after login the shipped harness suite's bootstrap service
// (once a package installer is registered), its installation for the current edition, and its
// release at the teardown.
RegistrationModule resourceRegistryRegistration();

}  // namespace client

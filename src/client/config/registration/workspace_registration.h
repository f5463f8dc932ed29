#pragma once

#include "client/config/registration_module.h"

namespace client {

// Workspaces, sandboxes and virtual files: the global workspace, task, client and workspace
// wrapper stores, and the sandbox module whose account start-up and clean-up run at post-login
// and teardown.
RegistrationModule workspaceRegistration();

}  // namespace client

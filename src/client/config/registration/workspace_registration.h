#pragma once

#include "client/config/registration_module.h"

namespace client {

// Workspaces, sandboxes and virtual files: the global workspace, task, client and workspace
// wrapper stores.
RegistrationModule workspaceRegistration();

}  // namespace client

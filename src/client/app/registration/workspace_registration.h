#pragma once

#include "client/features/common/registration_module.h"

namespace client {

// Workspaces, sandboxes and virtual files: the global workspace, task, client and workspace
// wrapper stores, and the sandbox manager whose chats the teardown stores and releases.
RegistrationModule workspaceRegistration();

}  // namespace client

#pragma once

namespace framework {

// Keeps the application's secrets from the programs it starts for an agent, which run as the
// same user: the process becomes non-dumpable (its /proc entries, memory and environment are
// closed to other processes of the user, and no debugger attaches without privilege), and the
// secret keys given in the environment move into the process's memory
// (DeploymentSettings::takeSecretsFromEnvironment). Call once at start, before any thread.
void hardenProcess();

}  // namespace framework

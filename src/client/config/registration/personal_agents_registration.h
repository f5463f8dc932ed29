#pragma once

#include "client/config/registration_module.h"

namespace client {

// Personal agents: the hub and dream modules' defaults at start-up; after login the
// personal-agent initializer with the "murn://" resolver, and the model memory extractor over
// the "summary" agent; the initializer's reset at the teardown.
RegistrationModule personalAgentsRegistration();

// Stores a model memory extractor over the registered "summary" agent in the class-wide slot
// of the memory deposit; without the agent service or the agent the slot keeps what it holds.
QCoro::Task<> setupAiMemoryExtractor(const QString& accountId);

}  // namespace client

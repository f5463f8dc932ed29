#pragma once

#include "client/features/common/registration_module.h"

namespace client {

// Scenario subsystems: the ScenarioResolver as a factory, so every lookup is a fresh resolver
// over the resource registry registered at that moment (none before login).
RegistrationModule scenarioRegistration();

}  // namespace client

#pragma once

#include "client/config/registration_module.h"

namespace client {

// Research projects, groups and schedules, as far as the shell needs them before that
// subsystem is built: ResearchApi among the second group of REST clients, and the research
// store that holds the subject the researcher works on.
RegistrationModule researchProjectsRegistration();

}  // namespace client

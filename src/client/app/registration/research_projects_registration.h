#pragma once

#include "client/features/common/registration_module.h"

namespace client {

// Research projects, groups and schedules: ItemApi, WorkApi, ResearchApi and ProjectApi among
// the second group of REST clients, their repositories, the research store that holds the subject
// the researcher works on and the project store; the account teardown empties the project store.
RegistrationModule researchProjectsRegistration();

}  // namespace client

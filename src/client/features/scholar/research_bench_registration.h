#pragma once

#include "client/features/common/registration_module.h"

namespace client {

// The research data workbench: the one subject sync service, over the subject data download
// and the shell's token refresh.
RegistrationModule researchBenchRegistration();

}  // namespace client

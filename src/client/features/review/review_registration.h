#pragma once

#include "client/features/common/registration_module.h"

namespace client {

// Clinical records and dialogue-data review: ScoringApi, DialogApi, TaggingApi and CompareApi
// among the second group of REST clients, the scoring and dialogue repositories, and the scoring
// and dialogue stores, which the account teardown empties.
RegistrationModule reviewRegistration();

}  // namespace client

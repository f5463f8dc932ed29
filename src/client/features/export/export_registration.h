#pragma once

#include "client/features/common/registration_module.h"

namespace client {

// Research-data export: the fetching service, the stateless transformer, the file writers and
// the export store, for the life of the process.
RegistrationModule exportRegistration();

}  // namespace client

#pragma once

#include "client/features/common/registration_module.h"

namespace client {

// The knowledge-library bench: a factory of agent_benches::ZareveBenchHost that makes a new
// ResearchZareveBenchHost over the signed-in account for every request.
RegistrationModule zareveRegistration();

}  // namespace client

#pragma once

#include "client/features/common/registration_module.h"

namespace client {

// The localisation tables: framework::AppLocale follows the language store's language and
// edition, so every view finds its texts there. Runs after the UI kit's stores.
RegistrationModule localizationRegistration();

}  // namespace client

#pragma once

#include "client/config/registration_module.h"

namespace client {

// The localisation tables: one strings object installed per supported language, so every view
// finds its texts through framework::AppLocale.
RegistrationModule localizationRegistration();

}  // namespace client

#pragma once

#include "client/config/registration_module.h"

namespace client {

// The biosignal session: BiosignalService over the plug-in bridge the wearable module
// registered, then the analysis runtime bridge PyRuntimePlugin.
RegistrationModule biosignalRegistration();

}  // namespace client

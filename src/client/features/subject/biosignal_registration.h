#pragma once

#include "client/features/common/registration_module.h"

namespace client {

// The biosignal session: the simulated devices as the discovery source when the deployment
// names them ("biosignal_simulated_devices"), BiosignalService over the plug-in bridge the
// wearable module registered, then the analysis runtime bridge PyRuntimePlugin.
RegistrationModule biosignalRegistration();

}  // namespace client

#pragma once

#include "client/features/common/registration_module.h"

namespace client {

// The personal agent chat page's panels: at start-up the workspace browser panel, the file detail
// panel and the workspace picker replace their fallbacks.
RegistrationModule murnPanelsRegistration();

}  // namespace client

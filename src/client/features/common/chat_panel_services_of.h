#pragma once

#include "velmora/widgets/chat_panel/chat_panel_services.h"

namespace framework {
class ServiceLocator;
}

namespace client {

// The chat panel's services as `locator` holds them at the call, each null when it has none; for
// the route builders of the pages that embed a chat. UI thread.
velmora::ChatPanelServices chatPanelServicesOf(framework::ServiceLocator& locator);

}  // namespace client

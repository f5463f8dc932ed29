#pragma once

#include "quintarel/widgets/hub/hub_services.h"
#include "quintarel/widgets/murn_page_services.h"
#include "quintarel/widgets/setting/murn_config_save.h"
#include "quintarel/widgets/setting/murn_settings_shell.h"

namespace framework {
class ServiceLocator;
}

namespace quintarel {

// The personal agents' screens' services as `locator` holds them at the call, each null when it
// has none; for the route builders and the registration, which build the screens. UI thread.
HubServices hubServicesOf(framework::ServiceLocator& locator);
MurnPageServices murnPageServicesOf(framework::ServiceLocator& locator);
MurnConfigServices murnConfigServicesOf(framework::ServiceLocator& locator);
// A new workspace is asked for with AddWorkspaceDialog.
MurnSettingsServices murnSettingsServicesOf(framework::ServiceLocator& locator);

}  // namespace quintarel

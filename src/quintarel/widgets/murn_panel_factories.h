#pragma once

namespace framework {
class ServiceLocator;
}

namespace quintarel {

// Registers the personal agent pages' workspace browser panel, file detail panel and workspace
// picker in place of the fallbacks, each only when nothing is registered under its interface
// (tests register their own). They stay for the application's life. UI thread.
void registerMurnPanelFactories(framework::ServiceLocator& locator);

}  // namespace quintarel

#pragma once

namespace framework {
class ServiceLocator;
}

namespace quintarel {

// Registers the personal agent pages' workspace browser panel, file detail panel and workspace
// picker in place of the fallbacks, each only when nothing is registered under its interface
// (tests register their own); the browser and the picker choose folders with the FilePicker
// `locator` holds now (none without one). They stay for the application's life. UI thread.
void registerMurnPanelFactories(framework::ServiceLocator& locator);

}  // namespace quintarel

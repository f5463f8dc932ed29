#pragma once

namespace framework {
class ServiceLocator;
}

namespace quintarel {

// Registers the personal agent pages' workspace browser panel, file detail panel and workspace
// picker in place of the fallbacks (each only when nothing is registered under its interface);
// the unregister step withdraws exactly those. UI thread.
void registerMurnPanelFactories(framework::ServiceLocator& locator);
void unregisterMurnPanelFactories(framework::ServiceLocator& locator);

}  // namespace quintarel

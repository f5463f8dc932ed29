#pragma once

namespace framework {
class ServiceLocator;
}

namespace hardware {

// Registers the health file's worker, the nine health providers (default instances, then the
// "read_only" ones, in table order), the four band providers (the activity-intensity one also
// "read_only") and the record writer. Needs nothing from the locator.
void registerHealthProviders(framework::ServiceLocator& locator);

// Opens the registered providers without waiting: the default health and band instances in
// table order, then the "read_only" ones. A failed open is logged as non-fatal; that provider then
// refuses work.
void openHealthProviders(framework::ServiceLocator& locator);

}  // namespace hardware

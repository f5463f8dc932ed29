#pragma once

#include "client/features/common/registration_module.h"

namespace client {

// The solution pages' REST client, after the other REST clients, then the solution stores as
// singletons in this order: ConfigurationCapabilityStore, NormAdminStore (over the registered
// capability store), DigitalSolutionStore, QualityStore, LongitudinalStore, the constant
// ToolCatalogLoader, ToolCatalogStore, SolutionDraftStore.
RegistrationModule solutionStoresRegistration();

}  // namespace client

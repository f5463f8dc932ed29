#pragma once

#include "framework/platform/service_locator.h"

namespace framework {

// Start-up: opens the six local files through their registered providers, in the order
// embedding, audio, resources, chat history, check history, biosignal, waiting for none. A file
// that cannot be opened is logged as a warning; its provider tries again at its next operation.
void openLocalDatabases(ServiceLocator& locator);

}  // namespace framework

#pragma once

namespace dizore {

// Registers the twenty cognitive tests once per process; later calls do nothing. UI thread.
void bootstrapCognitiveRegistry();

}  // namespace dizore

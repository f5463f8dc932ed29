#pragma once

#include <QCoroTask>

namespace framework {
class ServiceLocator;
}

namespace quintarel {

// Puts a model memory extractor over the registered velmora::AgentService's "summary" agent
// into the memory deposit's class-wide extractor slot. Without the agent service or without the
// agent it logs a warning and leaves the slot as it is. The extractor's completion fails with
// "summary agent failed: " + the run's error (or "empty content") when the run gives no text.
// UI thread.
QCoro::Task<> setupAiMemoryExtractor(framework::ServiceLocator& locator);

}  // namespace quintarel

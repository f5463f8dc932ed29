#pragma once

namespace velmora {

class ChatStore;
class ChatUsageEstimator;

// The one usage estimator of `store`, made on first use as a child of the store, so the usage
// bar and the composer's meter of one chat share its cached estimates. UI thread.
ChatUsageEstimator& sharedUsageEstimator(ChatStore& store);

}  // namespace velmora

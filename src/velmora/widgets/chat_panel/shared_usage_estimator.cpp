#include "velmora/widgets/chat_panel/shared_usage_estimator.h"

#include "velmora/stores/chat_store.h"
#include "velmora/widgets/chat_panel/chat_usage_estimator.h"

namespace velmora {

ChatUsageEstimator& sharedUsageEstimator(ChatStore& store) {
    if (auto* existing =
            store.findChild<ChatUsageEstimator*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new ChatUsageEstimator(store, &store);
}

}  // namespace velmora

// Norm administration follows the capability store: every change refuses reading, and a
// destroyed store no longer listens.
#include "client/features/solution/stores/norm_admin_store.h"

#include <gtest/gtest.h>

#include <QMetaMethod>
#include <QSignalSpy>
#include <memory>

namespace {

using client::ConfigurationCapabilityStore;
using client::NormAdminStore;

// The capability store with its receiver check in reach.
struct ObservedCapabilities : ConfigurationCapabilityStore {
    bool listened() const {
        return isSignalConnected(QMetaMethod::fromSignal(&ConfigurationCapabilityStore::changed));
    }
};

TEST(NormAdminStoreTest, ACapabilityChangeRefusesReadingAndNotifiesOnce) {
    const auto capabilities = std::make_shared<ConfigurationCapabilityStore>();
    EXPECT_TRUE(capabilities->capabilities().isEmpty());
    EXPECT_FALSE(capabilities->isLoading());
    EXPECT_FALSE(capabilities->isLoaded());
    NormAdminStore store(capabilities);
    EXPECT_TRUE(store.enabled());
    EXPECT_EQ(store.errorMessage(), std::nullopt);
    EXPECT_EQ(store.mutationGeneration(), 0);
    EXPECT_FALSE(store.capabilityAllowsRead());
    EXPECT_TRUE(store.capabilityDenied());

    QSignalSpy changed(&store, &NormAdminStore::changed);
    Q_EMIT capabilities->changed();
    EXPECT_EQ(changed.size(), 1);
    EXPECT_TRUE(store.norms().isEmpty());
    EXPECT_EQ(store.errorMessage(), QStringLiteral("常模管理未接入当前服务"));
    EXPECT_EQ(store.mutationGeneration(), 1);
    const client::NormAdminMutation& mutation = store.mutation();
    EXPECT_FALSE(mutation.running);
    EXPECT_FALSE(mutation.normId);
    EXPECT_FALSE(mutation.result);
    EXPECT_FALSE(mutation.failed);
    EXPECT_FALSE(mutation.error);
    EXPECT_EQ(store.listRequest(), 1);
    EXPECT_EQ(store.detailRequest(), 1);
    EXPECT_EQ(store.versionRequest(), 1);
    EXPECT_TRUE(store.enabled()) << "nothing changes the flag";
}

TEST(NormAdminStoreTest, ADestroyedStoreNoLongerFollowsTheCapabilities) {
    const auto capabilities = std::make_shared<ObservedCapabilities>();
    auto store = std::make_unique<NormAdminStore>(capabilities);
    EXPECT_TRUE(capabilities->listened());
    store.reset();
    EXPECT_FALSE(capabilities->listened());
    Q_EMIT capabilities->changed();  // reaches no one
}

}  // namespace

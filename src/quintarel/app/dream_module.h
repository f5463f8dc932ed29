#pragma once

#include <QCoroTask>
#include <memory>

namespace framework {
class ServiceLocator;
}
namespace velmora {
class AccountDatabase;
}

namespace quintarel {

class MurnCloudApi;
class MurnDirectoryService;
class MurnStore;

// What the dream restore of the cloud reports; a store refresh follows when any is above 0.
struct DreamRestoreSummary {
    int accountRunsRestored = 0;
    int murnRunsRestored = 0;
    int otherRestored = 0;

    bool anyRestored() const {
        return accountRunsRestored > 0 || murnRunsRestored > 0 || otherRestored > 0;
    }
};

// What the personal-agent initializer needs of dream consolidation: its repository and its five
// services registered at their steps, the cloud sync and restore, the store's initialize and the
// scheduler's start, and their release by the teardown. Looked up in the service locator; the
// registered default is NoDreamModule. UI thread.
class DreamModule {
public:
    virtual ~DreamModule() = default;

    virtual void registerRepository(framework::ServiceLocator& locator,
                                    std::shared_ptr<velmora::AccountDatabase> db) = 0;
    // The event stream, input collector, engine, scheduler and store, in this order.
    virtual void registerServices(framework::ServiceLocator& locator,
                                  std::shared_ptr<MurnStore> store,
                                  std::shared_ptr<MurnDirectoryService> directory) = 0;
    // Registers the dream sync service and lets finished runs push themselves.
    virtual void registerCloudSync(framework::ServiceLocator& locator,
                                   std::shared_ptr<MurnStore> store,
                                   std::shared_ptr<MurnCloudApi> cloud,
                                   std::shared_ptr<MurnDirectoryService> directory,
                                   qint64 userId) = 0;
    // Never fails.
    virtual QCoro::Task<DreamRestoreSummary> restoreLatestFromCloud(
        framework::ServiceLocator& locator) = 0;
    virtual QCoro::Task<> initializeStore(framework::ServiceLocator& locator) = 0;
    virtual void startScheduler(framework::ServiceLocator& locator) = 0;
    // Stops, disposes and unregisters everything registered above but the repository.
    virtual QCoro::Task<> release(framework::ServiceLocator& locator) = 0;
    virtual QCoro::Task<> releaseRepository(framework::ServiceLocator& locator) = 0;
};

// Dream consolidation's stand-in until it exists: does nothing, restores nothing.
class NoDreamModule : public DreamModule {
public:
    void registerRepository(framework::ServiceLocator&,
                            std::shared_ptr<velmora::AccountDatabase>) override {}
    void registerServices(framework::ServiceLocator&, std::shared_ptr<MurnStore>,
                          std::shared_ptr<MurnDirectoryService>) override {}
    void registerCloudSync(framework::ServiceLocator&, std::shared_ptr<MurnStore>,
                           std::shared_ptr<MurnCloudApi>, std::shared_ptr<MurnDirectoryService>,
                           qint64) override {}
    QCoro::Task<DreamRestoreSummary> restoreLatestFromCloud(framework::ServiceLocator&) override {
        co_return DreamRestoreSummary{};
    }
    QCoro::Task<> initializeStore(framework::ServiceLocator&) override { co_return; }
    void startScheduler(framework::ServiceLocator&) override {}
    QCoro::Task<> release(framework::ServiceLocator&) override { co_return; }
    QCoro::Task<> releaseRepository(framework::ServiceLocator&) override { co_return; }
};

}  // namespace quintarel

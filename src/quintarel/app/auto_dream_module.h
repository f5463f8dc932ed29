#pragma once

#include <memory>

#include "quintarel/app/dream_module.h"

namespace framework {
class ScheduleClock;
}

namespace quintarel {

// Dream consolidation at login: the repository, then the synthesizer, event stream, meta
// queue, input collector, engine, scheduler and store; the cloud sync only for a user id above
// 0, with every completed run pushing the pending runs. The teardown disposes the store, stops
// the scheduler, interrupts a running dream (waiting for it to stop writing), closes the event
// stream and unregisters the services. UI thread.
class AutoDreamModule : public DreamModule {
public:
    explicit AutoDreamModule(std::shared_ptr<framework::ScheduleClock> clock);

    void registerRepository(framework::ServiceLocator& locator,
                            std::shared_ptr<velmora::AccountDatabase> db) override;
    void registerServices(framework::ServiceLocator& locator, std::shared_ptr<MurnStore> store,
                          std::shared_ptr<MurnDirectoryService> directory) override;
    void registerCloudSync(framework::ServiceLocator& locator, std::shared_ptr<MurnStore> store,
                           std::shared_ptr<MurnCloudApi> cloud,
                           std::shared_ptr<MurnDirectoryService> directory, qint64 userId) override;
    QCoro::Task<DreamRestoreSummary> restoreLatestFromCloud(
        framework::ServiceLocator& locator) override;
    QCoro::Task<> initializeStore(framework::ServiceLocator& locator) override;
    void startScheduler(framework::ServiceLocator& locator) override;
    QCoro::Task<> release(framework::ServiceLocator& locator) override;
    QCoro::Task<> releaseRepository(framework::ServiceLocator& locator) override;

private:
    std::shared_ptr<framework::ScheduleClock> clock_;
};

}  // namespace quintarel

#include "quintarel/app/auto_dream_module.h"

#include <QLoggingCategory>

#include "framework/platform/fire_and_forget.h"
#include "framework/platform/schedule_clock.h"
#include "framework/platform/service_locator.h"
#include "quintarel/quintarel_logging.h"
#include "quintarel/services/dream/auto_dream_engine.h"
#include "quintarel/services/dream/auto_dream_event.h"
#include "quintarel/services/dream/auto_dream_input_collector.h"
#include "quintarel/services/dream/auto_dream_meta_queue.h"
#include "quintarel/services/dream/auto_dream_repository.h"
#include "quintarel/services/dream/auto_dream_scheduler.h"
#include "quintarel/services/dream/auto_dream_store.h"
#include "quintarel/services/dream/auto_dream_sync_service.h"
#include "quintarel/services/dream/auto_dream_synthesizer.h"

namespace quintarel {

AutoDreamModule::AutoDreamModule(std::shared_ptr<framework::ScheduleClock> clock)
    : clock_(std::move(clock)) {}

void AutoDreamModule::registerRepository(framework::ServiceLocator& locator,
                                         std::shared_ptr<velmora::AccountDatabase> db) {
    locator.registerSingleton<AutoDreamRepository>(
        std::make_shared<AutoDreamRepository>(std::move(db)));
}

void AutoDreamModule::registerServices(framework::ServiceLocator& locator,
                                       std::shared_ptr<MurnStore> store,
                                       std::shared_ptr<MurnDirectoryService> directory) {
    const auto repository = locator.get<AutoDreamRepository>();
    const auto synthesizer = std::make_shared<AutoDreamSynthesizer>();
    locator.registerSingleton<AutoDreamSynthesizer>(synthesizer);
    const auto events = std::make_shared<AutoDreamEventStream>();
    locator.registerSingleton<AutoDreamEventStream>(events);
    const auto metaQueue = std::make_shared<AutoDreamMetaQueue>(directory);
    locator.registerSingleton<AutoDreamMetaQueue>(metaQueue);
    const auto collector = std::make_shared<AutoDreamInputCollector>(store, directory, repository);
    locator.registerSingleton<AutoDreamInputCollector>(collector);
    const auto engine = std::make_shared<AutoDreamEngine>(repository, directory, collector,
                                                          synthesizer, events, metaQueue);
    locator.registerSingleton<AutoDreamEngine>(engine);
    const auto scheduler = std::make_shared<AutoDreamScheduler>(engine, metaQueue, clock_);
    locator.registerSingleton<AutoDreamScheduler>(scheduler);
    // The sync service is registered after the store, and only for a signed-in user.
    framework::ServiceLocator* registry = &locator;
    locator.registerSingleton<AutoDreamStore>(std::make_shared<AutoDreamStore>(
        metaQueue, events, scheduler, [registry]() -> std::shared_ptr<AutoDreamSyncService> {
            return registry->isRegistered<AutoDreamSyncService>()
                       ? registry->get<AutoDreamSyncService>()
                       : nullptr;
        }));
}

void AutoDreamModule::registerCloudSync(framework::ServiceLocator& locator,
                                        std::shared_ptr<MurnStore> store,
                                        std::shared_ptr<MurnCloudApi> cloud,
                                        std::shared_ptr<MurnDirectoryService> directory,
                                        qint64 userId) {
    if (userId <= 0 || !locator.isRegistered<AutoDreamEngine>()) return;
    const auto sync = std::make_shared<AutoDreamSyncService>(
        userId, std::move(cloud), std::move(directory), locator.get<AutoDreamRepository>(),
        std::move(store), locator.get<AutoDreamMetaQueue>());
    locator.registerSingleton<AutoDreamSyncService>(sync);
    framework::fireAndForget(sync->start(), QStringLiteral("AutoDreamSyncService start"));
    const std::weak_ptr<AutoDreamSyncService> weak = sync;
    locator.get<AutoDreamEngine>()->setOnRunCompleted([weak](const AutoDreamResult&) {
        const std::shared_ptr<AutoDreamSyncService> service = weak.lock();
        if (!service) return;
        framework::fireAndForget(
            [](std::shared_ptr<AutoDreamSyncService> s) -> QCoro::Task<> {
                QCoro::Task<AutoDreamSyncSummary> pushing = s->pushPendingRuns();
                co_await std::move(pushing);
            }(service),
            QStringLiteral("AutoDreamSyncService push after a run"));
    });
}

QCoro::Task<DreamRestoreSummary> AutoDreamModule::restoreLatestFromCloud(
    framework::ServiceLocator& locator) {
    if (!locator.isRegistered<AutoDreamSyncService>()) co_return DreamRestoreSummary{};
    const auto sync = locator.get<AutoDreamSyncService>();
    QCoro::Task<AutoDreamSyncSummary> restoring = sync->restoreLatestFromCloud(false);
    const AutoDreamSyncSummary summary = co_await std::move(restoring);
    co_return DreamRestoreSummary{summary.restoredAccountRuns, summary.restoredMurnRuns, 0};
}

QCoro::Task<> AutoDreamModule::initializeStore(framework::ServiceLocator& locator) {
    if (!locator.isRegistered<AutoDreamStore>()) co_return;
    const auto store = locator.get<AutoDreamStore>();
    QCoro::Task<> initializing = store->initialize();
    co_await std::move(initializing);
}

void AutoDreamModule::startScheduler(framework::ServiceLocator& locator) {
    if (!locator.isRegistered<AutoDreamScheduler>()) return;
    framework::fireAndForget(locator.get<AutoDreamScheduler>()->start(),
                             QStringLiteral("AutoDreamScheduler start"));
}

QCoro::Task<> AutoDreamModule::release(framework::ServiceLocator& locator) {
    if (locator.isRegistered<AutoDreamStore>()) {
        locator.get<AutoDreamStore>()->dispose();
        locator.unregister<AutoDreamStore>();
    }
    if (locator.isRegistered<AutoDreamScheduler>()) {
        locator.get<AutoDreamScheduler>()->stop();
        locator.unregister<AutoDreamScheduler>();
    }
    if (locator.isRegistered<AutoDreamEngine>()) {
        const auto engine = locator.get<AutoDreamEngine>();
        QCoro::Task<> interrupting = engine->interrupt();
        co_await std::move(interrupting);
        locator.unregister<AutoDreamEngine>();
    }
    locator.unregister<AutoDreamSyncService>();
    locator.unregister<AutoDreamInputCollector>();
    if (locator.isRegistered<AutoDreamEventStream>()) {
        locator.get<AutoDreamEventStream>()->close();
        locator.unregister<AutoDreamEventStream>();
    }
    locator.unregister<AutoDreamMetaQueue>();
    locator.unregister<AutoDreamSynthesizer>();
}

QCoro::Task<> AutoDreamModule::releaseRepository(framework::ServiceLocator& locator) {
    locator.unregister<AutoDreamRepository>();
    co_return;
}

}  // namespace quintarel

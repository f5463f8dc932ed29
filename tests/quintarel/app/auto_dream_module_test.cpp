#include "quintarel/app/auto_dream_module.h"

#include <gtest/gtest.h>

#include "framework/platform/service_locator.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/services/dream/auto_dream_engine.h"
#include "quintarel/services/dream/auto_dream_event.h"
#include "quintarel/services/dream/auto_dream_repository.h"
#include "quintarel/services/dream/auto_dream_scheduler.h"
#include "quintarel/services/dream/auto_dream_store.h"
#include "quintarel/services/dream/auto_dream_sync_service.h"
#include "quintarel/stores/murn_store.h"
#include "quintarel/support/murn_cloud_fixture.h"
#include "quintarel/support/murn_profiles.h"
#include "support/manual_schedule_clock.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "support/test_files.h"

namespace quintarel {
namespace {

using framework::Json;
using testing_support::runTask;

class AutoDreamModuleTest : public quintarel_testing::MurnCloudTest {};

TEST_F(AutoDreamModuleTest, ALoginRestoresRunsAndPushesAfterEachRunAndTheTeardownReleasesAll) {
    const models::MurnProfile murn = saveServerProfile(quintarel_testing::customMurn(0, "m1"));
    store->upsertMurnProfile(murn);
    Json cloudRun{{"runId", "seeded"},
                  {"scope", "account"},
                  {"status", "completed"},
                  {"completedAt", 1'000},
                  {"outputMarkdown", "# 云端的梦"}};
    seedServerRecord("murn_dream_run", cloudRun);

    framework::ServiceLocator locator;
    AutoDreamModule module(clock);
    module.registerRepository(locator, db);
    module.registerServices(locator, store, directory);
    module.registerCloudSync(locator, store, cloud, directory, userId);
    ASSERT_TRUE(locator.isRegistered<AutoDreamSyncService>());
    const DreamRestoreSummary restored = runTask(module.restoreLatestFromCloud(locator));
    EXPECT_EQ(restored.accountRunsRestored, 1);
    EXPECT_EQ(testing_support::contentOf(accountDir() + "/dream/DREAM.md"), "# 云端的梦");
    runTask(module.initializeStore(locator));
    const auto dreamStore = locator.get<AutoDreamStore>();
    EXPECT_EQ(dreamStore->status(), AutoDreamStatus::completed);

    runTask(dreamStore->generateNow());
    EXPECT_EQ(dreamStore->status(), AutoDreamStatus::completed);
    EXPECT_TRUE(testing_support::waitUntil([this] {
        return server->requestsTo("/workbench/pushMurnDreamSync").size() == 2;
    })) << "the account run and the Murn's run are pushed after the run";

    const auto engine = locator.get<AutoDreamEngine>();
    runTask(module.release(locator));
    runTask(module.releaseRepository(locator));
    for (bool registered :
         {locator.isRegistered<AutoDreamStore>(), locator.isRegistered<AutoDreamScheduler>(),
          locator.isRegistered<AutoDreamEngine>(), locator.isRegistered<AutoDreamSyncService>(),
          locator.isRegistered<AutoDreamEventStream>(),
          locator.isRegistered<AutoDreamRepository>()})
        EXPECT_FALSE(registered);
    EXPECT_FALSE(engine->isRunning());
}

TEST_F(AutoDreamModuleTest, WithoutAUserThereIsNoCloudSync) {
    framework::ServiceLocator locator;
    AutoDreamModule module(clock);
    module.registerRepository(locator, db);
    module.registerServices(locator, store, directory);
    module.registerCloudSync(locator, store, cloud, directory, 0);
    EXPECT_FALSE(locator.isRegistered<AutoDreamSyncService>());
    EXPECT_FALSE(runTask(module.restoreLatestFromCloud(locator)).anyRestored());
    runTask(locator.get<AutoDreamStore>()->pushPendingToCloud());
    EXPECT_TRUE(server->requestsTo("/workbench/pushMurnDreamSync").isEmpty());
    runTask(module.release(locator));
}

}  // namespace
}  // namespace quintarel

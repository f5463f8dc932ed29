#include "quintarel/app/murn_skill_plugin_hub_module.h"

#include <gtest/gtest.h>

#include "framework/data/sharedpref/preference_store.h"
#include "framework/platform/service_locator.h"
#include "quintarel/core/learning/skill_registry.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/data/skill_repository.h"
#include "quintarel/network/plugin_hub_api.h"
#include "quintarel/network/skill_market_api.h"
#include "quintarel/stores/murn_plugin_hub_store.h"
#include "quintarel/stores/murn_skill_hub_store.h"
#include "quintarel/stores/murn_store.h"
#include "quintarel/support/murn_cloud_fixture.h"
#include "quintarel/support/murn_profiles.h"
#include "quintarel/widgets/setting/murn_settings_dialog.h"
#include "support/keyring_double.h"
#include "support/run_task.h"

namespace quintarel {
namespace {

using testing_support::runTask;
using testing_support::waitUntil;

class MurnSkillPluginHubModuleTest : public quintarel_testing::MurnCloudTest {};

TEST_F(MurnSkillPluginHubModuleTest, ALoginBuildsTheHubThatTheAgentsSkillsComeFrom) {
    const models::MurnProfile murn = saveServerProfile(quintarel_testing::customMurn(0, "m1"));
    runTask(directory->initializeMurnDirectories(murn.dir));
    store->upsertMurnProfile(murn);
    const auto preferences = runTask(framework::PreferenceStore::open(
        path("prefs"), {}, std::make_shared<testing_support::KeyringDouble>()));
    QStringList reloads;

    framework::ServiceLocator locator;
    MurnSkillPluginHubModule module;
    module.registerSkillRepository(locator, db);
    module.registerSkillRegistry(locator, directory);
    module.registerHubStores(locator, {store, directory,
                                       [&reloads](QString dirName) -> QCoro::Task<> {
                                           reloads.append(dirName);
                                           co_return;
                                       },
                                       dioClient, preferences});
    const auto skills = locator.get<MurnSkillHubStore>();
    const auto plugins = locator.get<MurnPluginHubStore>();
    ASSERT_TRUE(locator.isRegistered<SkillMarketApi>());
    ASSERT_TRUE(locator.isRegistered<PluginHubApi>());
    EXPECT_TRUE(locator.isRegistered<MurnSettingsDialog>()) << "the settings dialog";
    ASSERT_TRUE(waitUntil([&] {
        return skills->marketSkills().size() == 20 && plugins->plugins().size() == 20;
    })) << "both stores start their initialize";

    runTask(skills->installSkill("1000"));
    const QString block =
        runTask(locator.get<SkillRegistry>()->buildSkillIndexBlock(QString::number(murn.id)));
    EXPECT_TRUE(block.contains("## 可用技能"));
    EXPECT_TRUE(block.contains("market-skill-01"));
    runTask(plugins->installPlugin("agent-planner"));
    EXPECT_TRUE(plugins->installedPluginIds().contains("agent-planner"));
    EXPECT_EQ(reloads, (QStringList{murn.dir, murn.dir}));

    runTask(module.releaseHubs(locator));
    runTask(module.releaseSkills(locator));
    for (bool registered :
         {locator.isRegistered<MurnSkillHubStore>(), locator.isRegistered<MurnPluginHubStore>(),
          locator.isRegistered<SkillMarketApi>(), locator.isRegistered<PluginHubApi>(),
          locator.isRegistered<SkillRegistry>(), locator.isRegistered<SkillRepository>(),
          locator.isRegistered<MurnSettingsDialog>()})
        EXPECT_FALSE(registered);
}

// A settings dialog registered before the hub stays, also after the hub's teardown.
TEST_F(MurnSkillPluginHubModuleTest, TheHubsDialogNeverReplacesARegisteredOne) {
    class OwnDialog final : public MurnSettingsDialog {
    public:
        void show(QWidget*) override {}
    };
    const auto own = std::make_shared<OwnDialog>();
    framework::ServiceLocator locator;
    locator.registerSingleton<MurnSettingsDialog>(own);
    MurnSkillPluginHubModule module;
    module.registerSkillRepository(locator, db);
    module.registerSkillRegistry(locator, directory);
    module.registerHubStores(locator, {store, directory, {}, dioClient, nullptr});
    EXPECT_EQ(locator.get<MurnSettingsDialog>(), own);
    runTask(module.releaseHubs(locator));
    ASSERT_TRUE(locator.isRegistered<MurnSettingsDialog>());
    EXPECT_EQ(locator.get<MurnSettingsDialog>(), own);
}

}  // namespace
}  // namespace quintarel

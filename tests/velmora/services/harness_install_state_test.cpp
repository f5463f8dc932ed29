#include "velmora/services/harness_install_state.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/config/config.h"
#include "framework/data/sharedpref/preference_store.h"
#include "framework/data/sharedpref/preferences.h"
#include "framework/data/sharedpref/shared_preference_helper.h"
#include "support/keyring_double.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "support/temp_dir_fixture.h"
#include "velmora/services/harness_install_state_store.h"

namespace velmora {
namespace {

using framework::Json;
using testing_support::runTask;

Json parsed(const char* text) { return Json::parse(text); }

TEST(HarnessInstallStateJson, ReadsLenientlyAndWritesItsFixedShape) {
    EXPECT_TRUE(HarnessInstallState::fromJson(parsed("[1, 2]")).isEmpty());
    const HarnessInstallState state = HarnessInstallState::fromJson(parsed(R"({
        "plugins": ["not", "a", "map"],
        "skills": {"s1": {"version": "1.0", "sha256": "", "appVersionCode": "12",
                          "source": "sideloaded", "installPath": "/p/s1"},
                   "dropped": 7},
        "kbs": {"kb1": {"version": "2.0", "appVersionCode": "twelve", "source": "network"}}
    })"));
    EXPECT_TRUE(state.plugins.isEmpty());
    ASSERT_EQ(state.skills.keys(), QList<QString>{"s1"});
    const HarnessInstalledPackageRecord& skill = state.skills.value("s1");
    EXPECT_EQ(skill.version, "1.0");
    EXPECT_EQ(skill.sha256, std::nullopt);
    EXPECT_EQ(skill.appVersionCode, 12);
    EXPECT_EQ(skill.source, std::nullopt);
    EXPECT_EQ(state.kbs.value("kb1").appVersionCode, std::nullopt);
    EXPECT_EQ(state.kbs.value("kb1").source, HarnessPackageSource::network);

    EXPECT_EQ(
        framework::json::dump(skill.toJson()),
        R"({"version":"1.0","sha256":null,"packageUrl":null,"installPath":"/p/s1","appVersionCode":12})");
    EXPECT_EQ(framework::json::dump(HarnessInstallState{}.toJson()),
              R"({"plugins":{},"skills":{},"scenarios":{},"kbs":{}})");
    EXPECT_EQ(HarnessInstallState::fromJson(state.toJson()), state);
}

TEST(HarnessInstalledPackageRecord, MatchesTrimmedVersionsAndDigestsInAnyCase) {
    HarnessInstalledPackageRecord record;
    record.version = " 1.2.0 ";
    record.sha256 = QString(64, u'A');
    record.packageUrl = "https://cdn.example.com/P.zip";
    EXPECT_TRUE(record.matches("1.2.0", QString(64, u'a'), "https://cdn.example.com/P.zip"));
    EXPECT_FALSE(record.matches("1.2.0", QString(64, u'a'), "https://cdn.example.com/p.zip"));
    EXPECT_FALSE(record.matches("1.2", QString(64, u'a'), "https://cdn.example.com/P.zip"));
    const HarnessInstalledPackageRecord moved = record.copyWith("2.0.0", QString(64, u'b'));
    EXPECT_EQ(moved.version, "2.0.0");
    EXPECT_EQ(moved.sha256, QString(64, u'b'));
    EXPECT_EQ(moved.packageUrl, record.packageUrl);
}

TEST(HarnessMismatchReason, PlatformBeforeCapabilities) {
    EXPECT_EQ(harnessMismatchReason({"mobile"}, {"shell"}), "platform_mismatch");
    EXPECT_EQ(harnessMismatchReason({}, {"shell", "gpu"}), "capability_mismatch");
    EXPECT_EQ(harnessMismatchReason({"mobile", "desktop"}, {"local_fs", "python"}), std::nullopt);
    EXPECT_EQ(harnessMismatchReason({}, {}), std::nullopt);
}

TEST(HarnessInstallStateKeys, CarryTheContextAndShareKnowledgeBasesAcrossLanguages) {
    framework::Config::isDev = true;
    const HarnessInstallContext context{1, "full", 4, "m1"};
    EXPECT_EQ(harnessInstallStateKey(context),
              "dev_harnessInstallStateV1|1|velmora|desktop|full|4|windows|m1");
    EXPECT_EQ(harnessKbInstallStateKey(context),
              "dev_harnessInstallStateV1|kb|1|velmora|desktop|full|windows|m1");
    framework::Config::isDev = false;
}

class HarnessInstallStateStoreTest : public testing_support::TempDirTest {
protected:
    void SetUp() override {
        auto store = runTask(framework::PreferenceStore::open(
            path("prefs"), framework::Preferences::credentialKeys(),
            std::make_shared<testing_support::KeyringDouble>()));
        prefs = std::make_shared<framework::SharedPreferenceHelper>(store);
    }
    std::shared_ptr<framework::SharedPreferenceHelper> prefs;
};

TEST_F(HarnessInstallStateStoreTest, SavesAndLoadsAndReadsBrokenTextAsEmpty) {
    const HarnessInstallStateStore store(prefs);
    EXPECT_TRUE(runTask(store.load("absent")).isEmpty());
    HarnessInstallState state;
    state.plugins.insert("notes", HarnessInstalledPackageRecord{"1.0", QString(64, u'a')});
    runTask(store.save("key", state));
    EXPECT_EQ(runTask(store.load("key")), state);
    for (const char* broken : {"{not json", "[]", "\"text\""}) {
        runTask(prefs->setStorageSync("broken", broken));
        EXPECT_TRUE(runTask(store.load("broken")).isEmpty()) << broken;
    }
}

}  // namespace
}  // namespace velmora

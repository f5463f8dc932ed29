#include "velmora/services/harness_store.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "devserver/fixtures/demo_scenario_package.h"
#include "framework/config/config.h"
#include "framework/data/sharedpref/preference_store.h"
#include "models/api/harness_api.h"
#include "support/harness_manifest_answers.h"
#include "support/keyring_double.h"
#include "support/log_capture.h"
#include "support/network_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "velmora/services/harness_package_directories.h"
#include "velmora/services/harness_sync_service.h"

namespace {

using framework::Json;
using testing_support::runTask;

models::HarnessAgentPolicy policy(const QString& agentId, const QString& name) {
    models::HarnessAgentPolicy p;
    p.agentId = agentId;
    p.agentName = name;
    return p;
}

devserver::Json manifestOf(const char* version, QList<models::HarnessAgentPolicy> policies) {
    devserver::Json list = devserver::Json::array();
    for (const auto& p : policies) list.push_back(p.toJson());
    return devserver::Json{{"manifestVersion", version}, {"agentPolicies", list}};
}

// The store over the real sync service against the stand-in, whose manifests carry no packages.
class HarnessStoreTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        loginAs(server->settings().demoPhone, server->settings().demoPassword);
        answers = std::make_unique<testing_support::HarnessManifestAnswers>(*server);
        velmora::HarnessSyncOptions options;
        options.systemDir = _dir.path();
        service = std::make_shared<velmora::HarnessSyncService>(
            std::make_shared<models::HarnessApi>(dioClient), NetworkTest::prefs, nullptr, options);
        _productLine = framework::Config::productLine;
        _merchant = framework::Config::defaultMerchant;
        framework::Config::productLine = 2;
        framework::Config::defaultMerchant = QStringLiteral("abc");
        prefs = runTask(framework::PreferenceStore::open(
            _dir.filePath("prefs"), {}, std::make_shared<testing_support::KeyringDouble>()));
    }
    void TearDown() override {
        framework::Config::productLine = _productLine;
        framework::Config::defaultMerchant = _merchant;
        NetworkTest::TearDown();
    }

    QList<devserver::Json> asked() const {
        QList<devserver::Json> bodies;
        for (const auto& request :
             server->requestsTo(QStringLiteral("/workbench/queryHarnessRuntimeManifest"))) {
            bodies.append(request.body);
        }
        return bodies;
    }

    std::unique_ptr<velmora::HarnessStore> newStore() {
        return std::make_unique<velmora::HarnessStore>(service, prefs);
    }
    // The sync service of a login whose system packages live under `systemDir`.
    std::shared_ptr<velmora::HarnessSyncService> serviceOn(const QString& systemDir) {
        velmora::HarnessSyncOptions options;
        options.systemDir = systemDir;
        return std::make_shared<velmora::HarnessSyncService>(
            std::make_shared<models::HarnessApi>(dioClient), NetworkTest::prefs, nullptr, options);
    }
    QString path(const QString& relative) const { return _dir.filePath(relative); }

    std::unique_ptr<testing_support::HarnessManifestAnswers> answers;
    std::shared_ptr<velmora::HarnessSyncService> service;
    std::shared_ptr<framework::PreferenceStore> prefs;

private:
    QTemporaryDir _dir;
    int _productLine = 1;
    QString _merchant;
};

const QString kKey = QStringLiteral("harness_manifest_v1|2|abc|velmora|1");

TEST_F(HarnessStoreTest, RemembersTheVersionAndPoliciesPerContextAcrossInstances) {
    answers->set(1,
                 manifestOf("v7", {policy("a", "first"), policy("b", "B"), policy("a", "later")}));
    auto store = newStore();
    QSignalSpy changed(store.get(), &velmora::HarnessStore::changed);
    runTask(store->sync(1));
    EXPECT_EQ(changed.count(), 2) << "on and off";
    EXPECT_FALSE(store->isSyncing());
    ASSERT_EQ(asked().size(), 1);
    EXPECT_TRUE(asked()[0]["currentManifestVersion"].is_null());
    EXPECT_EQ(asked()[0]["languageType"], 1);
    EXPECT_EQ(prefs->getString(kKey), "v7");
    EXPECT_EQ(store->agentPolicies().keys(), (QList<QString>{"a", "b"}));
    EXPECT_EQ(store->agentPolicies()["a"].agentName, "later");
    const Json cached = framework::json::parse(*prefs->getString(kKey + "|agent_policies"));
    ASSERT_EQ(cached.size(), 3u);
    EXPECT_EQ(cached[2], policy("a", "later").toJson());

    // The next login reads the cache once; an empty summary keeps version and policies.
    answers->set(1, devserver::Json::object());
    auto next = newStore();
    runTask(next->sync(1));
    EXPECT_EQ(asked()[1]["currentManifestVersion"], "v7");
    EXPECT_EQ(next->manifestVersion(1), "v7");
    EXPECT_EQ(next->agentPolicies().keys(), (QList<QString>{"a", "b"}));
    EXPECT_EQ(prefs->getString(kKey), "v7");
    EXPECT_EQ(framework::json::parse(*prefs->getString(kKey + "|agent_policies")).size(), 3u);
}

TEST_F(HarnessStoreTest, TheContextKeyFollowsProductAndTenant) {
    const struct {
        int productLine;
        QString merchant;
        const char* key;
    } cases[] = {
        {2, "abc", "harness_manifest_v1|2|abc|velmora|4"},
        {-2, "abc", "harness_manifest_v1|3|abc|velmora|4"},
        {1, "tenant-x", "harness_manifest_v1|1|tenant-x|velmora|4"},
    };
    for (const auto& c : cases) {
        framework::Config::productLine = c.productLine;
        framework::Config::defaultMerchant = c.merchant;
        answers->set(4, manifestOf("v1", {}));
        runTask(newStore()->sync(4));
        EXPECT_EQ(prefs->getString(QString::fromLatin1(c.key)), "v1") << c.key;
    }
}

TEST_F(HarnessStoreTest, FailuresAndBadCachesKeepWhatWasKnown) {
    runTask(prefs->setString(kKey, QStringLiteral("v3")));
    runTask(prefs->setString(kKey + "|agent_policies", QStringLiteral(R"([1, {"agentId": "a"}])")));
    auto store = newStore();
    devserver::Fault unavailable;
    unavailable.envelopeCode = 500;
    unavailable.errorMsg = QStringLiteral("manifest unavailable");
    server->injectFault(QStringLiteral("/workbench/queryHarnessRuntimeManifest"), unavailable);
    testing_support::LogCapture log;
    runTask(store->sync(1));
    EXPECT_TRUE(log.contains("Harness sync failed"));
    EXPECT_FALSE(store->isSyncing());
    EXPECT_EQ(store->manifestVersion(1), "v3");
    EXPECT_EQ(store->agentPolicies().keys(), QList<QString>{"a"}) << "the object entry";

    runTask(prefs->setString(kKey + "|agent_policies", QStringLiteral(R"({"agentId": "b"})")));
    auto other = newStore();
    runTask(other->sync(1));
    EXPECT_TRUE(other->agentPolicies().isEmpty()) << "not an array";
}

// The version key is shared by the environments while each keeps its own packages and install
// records: a version learnt in one must not stand for packages the other never installed.
TEST_F(HarnessStoreTest, TheSecondEnvironmentInstallsItsPackagesUnderTheVersionTheFirstLearnt) {
    using devserver::DemoScenarioPackage;
    server->packages().put(DemoScenarioPackage::fileName, DemoScenarioPackage::zip());
    const Json item{{"scenarioId", DemoScenarioPackage::id},
                    {"version", DemoScenarioPackage::version},
                    {"packageUrl", server->packageUrl(DemoScenarioPackage::fileName)},
                    {"sha256", server->packages().sha256(DemoScenarioPackage::fileName)}};
    answers->publish(1, Json{{"manifestVersion", "v5"}, {"scenarios", {item}}});
    const auto installed = [&](const QString& systemDir) {
        return QFile::exists(velmora::HarnessPackageDirectories(systemDir, "abc").scenarios(1) +
                             "/" + DemoScenarioPackage::id + "/SCENARIO.md");
    };
    const auto downloads = [&] {
        return server->http()
            .requestsTo(devserver::PackageHost::pathOf(DemoScenarioPackage::fileName))
            .size();
    };

    const struct {
        bool internal;
        const char* systemDir;
        const char* askedFirst;  // the version the sync names to the server
        qsizetype queries;       // of the manifest in this login
        qsizetype downloads;     // of the package so far
    } logins[] = {
        {true, "internal/system", nullptr, 1, 1},
        {false, "external/system", "v5", 2, 2},  // not modified, but nothing here: a full sync
        {false, "external/system", "v5", 1, 2},
        {true, "internal/system", "v5", 1, 2},
    };
    for (std::size_t i = 0; i < std::size(logins); ++i) {
        const auto& login = logins[i];
        SCOPED_TRACE(testing::Message() << "login " << i << " into " << login.systemDir);
        framework::Config::isInternal = login.internal;
        loginAs(server->settings().demoPhone, server->settings().demoPassword);
        const qsizetype askedBefore = asked().size();
        service = serviceOn(path(login.systemDir));
        runTask(newStore()->sync(1));
        ASSERT_EQ(asked().size() - askedBefore, login.queries);
        const Json named = asked()[askedBefore]["currentManifestVersion"];
        if (login.askedFirst) {
            EXPECT_EQ(named, login.askedFirst);
        } else {
            EXPECT_TRUE(named.is_null());
        }
        EXPECT_TRUE(installed(path(login.systemDir)));
        EXPECT_EQ(downloads(), login.downloads);
        EXPECT_EQ(prefs->getString(kKey), "v5");
    }
}

}  // namespace

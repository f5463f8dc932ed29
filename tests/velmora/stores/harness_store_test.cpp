#include "velmora/stores/harness_store.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <stdexcept>

#include "framework/config/config.h"
#include "framework/data/sharedpref/preference_store.h"
#include "support/keyring_double.h"
#include "support/log_capture.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "support/temp_dir_fixture.h"
#include "velmora/core/registry/harness_sync_service.h"

namespace {

using framework::Json;
using testing_support::runTask;

models::HarnessAgentPolicy policy(const QString& agentId, const QString& name) {
    models::HarnessAgentPolicy p;
    p.agentId = agentId;
    p.agentName = name;
    return p;
}

// Answers the summaries the test queues and records what it was asked.
class FakeHarnessSync : public velmora::HarnessSyncService {
public:
    QCoro::Task<models::HarnessSyncSummary> syncManifest(std::optional<QString> knownVersion,
                                                         bool forceFullSync,
                                                         int languageType) override {
        asked.append({knownVersion, forceFullSync, languageType});
        if (fail) throw std::runtime_error("manifest unavailable");
        co_return summaries.isEmpty() ? models::HarnessSyncSummary{} : summaries.takeFirst();
    }

    struct Call {
        std::optional<QString> knownVersion;
        bool forceFullSync = false;
        int languageType = 0;
    };
    QList<Call> asked;
    QList<models::HarnessSyncSummary> summaries;
    bool fail = false;
};

class HarnessStoreTest : public testing_support::TempDirTest {
protected:
    void SetUp() override {
        _productLine = framework::Config::productLine;
        _merchant = framework::Config::defaultMerchant;
        framework::Config::productLine = 2;
        framework::Config::defaultMerchant = QStringLiteral("abc");
        prefs = runTask(framework::PreferenceStore::open(
            path("prefs"), {}, std::make_shared<testing_support::KeyringDouble>()));
    }
    void TearDown() override {
        framework::Config::productLine = _productLine;
        framework::Config::defaultMerchant = _merchant;
    }

    std::unique_ptr<velmora::HarnessStore> newStore() {
        return std::make_unique<velmora::HarnessStore>(service, prefs);
    }

    std::shared_ptr<FakeHarnessSync> service = std::make_shared<FakeHarnessSync>();
    std::shared_ptr<framework::PreferenceStore> prefs;

private:
    int _productLine = 1;
    QString _merchant;
};

const QString kKey = QStringLiteral("harness_manifest_v1|2|abc|velmora|1");

TEST_F(HarnessStoreTest, RemembersTheVersionAndPoliciesPerContextAcrossInstances) {
    models::HarnessSyncSummary summary;
    summary.manifestVersion = QStringLiteral("v7");
    summary.agentPolicies = {policy("a", "first"), policy("b", "B"), policy("a", "later")};
    service->summaries = {summary};
    auto store = newStore();
    QSignalSpy changed(store.get(), &velmora::HarnessStore::changed);
    runTask(store->sync(1));
    EXPECT_EQ(changed.count(), 2) << "on and off";
    EXPECT_FALSE(store->isSyncing());
    ASSERT_EQ(service->asked.size(), 1);
    EXPECT_EQ(service->asked[0].knownVersion, std::nullopt);
    EXPECT_FALSE(service->asked[0].forceFullSync);
    EXPECT_EQ(service->asked[0].languageType, 1);
    EXPECT_EQ(prefs->getString(kKey), "v7");
    EXPECT_EQ(store->agentPolicies().keys(), (QList<QString>{"a", "b"}));
    EXPECT_EQ(store->agentPolicies()["a"].agentName, "later");
    const Json cached = framework::json::parse(*prefs->getString(kKey + "|agent_policies"));
    ASSERT_EQ(cached.size(), 3u);
    EXPECT_EQ(cached[2], policy("a", "later").toJson());

    // The next login reads the cache once; an empty summary keeps version and policies.
    auto next = newStore();
    runTask(next->sync(1));
    EXPECT_EQ(service->asked[1].knownVersion, "v7");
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
        models::HarnessSyncSummary summary;
        summary.manifestVersion = QStringLiteral("v1");
        service->summaries = {summary};
        runTask(newStore()->sync(4));
        EXPECT_EQ(prefs->getString(QString::fromLatin1(c.key)), "v1") << c.key;
    }
}

TEST_F(HarnessStoreTest, FailuresAndBadCachesKeepWhatWasKnown) {
    runTask(prefs->setString(kKey, QStringLiteral("v3")));
    runTask(prefs->setString(kKey + "|agent_policies", QStringLiteral(R"([1, {"agentId": "a"}])")));
    auto store = newStore();
    service->fail = true;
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

}  // namespace

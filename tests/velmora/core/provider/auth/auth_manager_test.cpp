#include "velmora/core/provider/auth/auth_manager.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>
#include <functional>

#include "framework/core/errors.h"
#include "framework/data/sharedpref/preference_store.h"
#include "support/freed_memory_scribble.h"
#include "support/keyring_double.h"
#include "support/log_capture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using testing_support::KeyringDouble;
using testing_support::runTask;
using velmora::AuthManager;

class AuthManagerTest : public testing::Test {
protected:
    std::shared_ptr<framework::PreferenceStore> open(std::shared_ptr<framework::Keyring> keyring) {
        auto store = runTask(framework::PreferenceStore::open(dir.filePath("prefs"), {}, keyring));
        runTask(store->credentialsLoaded());
        return store;
    }
    // Every byte the preferences folder holds.
    QByteArray filesOnDisk() const {
        QByteArray all;
        QDirIterator it(dir.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly)) all += file.readAll();
        }
        return all;
    }

    QTemporaryDir dir;
};

TEST_F(AuthManagerTest, ALegacyPreferenceEntryMovesIntoTheSecureStore) {
    auto keyring = std::make_shared<testing_support::KeyringDouble>();
    auto prefs = open(keyring);
    runTask(prefs->setString("provider_api_key_aliyun", "legacy-key-0123456789abcdef"));
    keyring->values.insert("provider_api_key_deepseek", "in-keyring");
    runTask(prefs->setString("provider_api_key_deepseek", "stale"));

    testing_support::LogCapture log;
    AuthManager auth(prefs);
    runTask(auth.initialize());
    EXPECT_EQ(keyring->values.value("provider_api_key_aliyun"), "legacy-key-0123456789abcdef");
    EXPECT_EQ(keyring->values.value("provider_api_key_deepseek"), "in-keyring")
        << "the secure store's entry wins";
    EXPECT_FALSE(prefs->containsKey("provider_api_key_aliyun"));
    EXPECT_FALSE(prefs->containsKey("provider_api_key_deepseek"));
    const auto keys = runTask(auth.getAllAPIKeys());
    EXPECT_EQ(keys.value("aliyun"), "legacy-key-0123456789abcdef");
    EXPECT_EQ(keys.value("deepseek"), "in-keyring");
    EXPECT_FALSE(filesOnDisk().contains("legacy-key")) << "no key is left in a plain file";
    EXPECT_FALSE(log.lines().join('\n').contains("legacy-key"));
}

// A manager destroyed while its move of a legacy entry waits for the keyring (to read, or to
// write) ends the move there once the keyring answers, touching nothing of it; the entry stays
// in the preferences and the next start moves it.
TEST_F(AuthManagerTest, AManagerGoneWhileItsMoveWaitsForTheKeyringLeavesTheEntryForLater) {
    const struct {
        const char* waitingFor;
        KeyringDouble::Answers reads, writes;
    } cases[] = {{"read", KeyringDouble::Answers::whenReleased, KeyringDouble::Answers::atOnce},
                 {"write", KeyringDouble::Answers::atOnce, KeyringDouble::Answers::whenReleased}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.waitingFor);
        const testing_support::FreedMemoryScribble scribble;
        auto keyring = std::make_shared<KeyringDouble>();
        auto prefs = open(keyring);
        runTask(prefs->setString("provider_api_key_aliyun", "legacy-key-0123456789abcdef"));
        keyring->reads = c.reads;
        keyring->writes = c.writes;
        auto auth = std::make_unique<AuthManager>(prefs);
        QCoro::Task<> initializing = auth->initialize();
        ASSERT_FALSE(initializing.isReady()) << "the keyring has not answered yet";

        auth.reset();
        keyring->release();
        runTask(std::move(initializing));
        EXPECT_TRUE(prefs->containsKey("provider_api_key_aliyun"));

        keyring->reads = keyring->writes = KeyringDouble::Answers::atOnce;
        runTask(AuthManager(prefs).initialize());
        EXPECT_EQ(keyring->values.value("provider_api_key_aliyun"), "legacy-key-0123456789abcdef");
        EXPECT_FALSE(prefs->containsKey("provider_api_key_aliyun"));
    }
}

// A manager destroyed while a call of it waits for the keyring is not touched when the keyring
// answers. Gone during its start-up (the move of a legacy entry), the call ends: a save throws
// and stores nothing, a read finds nothing. Gone while the call's own keyring call waits, the
// call ends as it would have with the manager there.
TEST_F(AuthManagerTest, AManagerGoneWhileACallWaitsForTheKeyringIsNotTouched) {
    const QString stored = QStringLiteral("stored-key-0123456789");
    const QString saved = QStringLiteral("saved-key-0123456789");
    // What the call ended with, and what a later manager finds.
    using Call = std::function<QCoro::Task<QString>(AuthManager&)>;
    const Call save = [saved](AuthManager& auth) -> QCoro::Task<QString> {
        try {
            co_await auth.saveAPIKey(QStringLiteral("bocha"), saved);
        } catch (const framework::StateError& e) {
            co_return QStringLiteral("failed: ") + QString::fromUtf8(e.what());
        }
        co_return QStringLiteral("saved");
    };
    const Call readAll = [](AuthManager& auth) -> QCoro::Task<QString> {
        const QHash<QString, QString> keys = co_await auth.getAllAPIKeys();
        QStringList found;
        for (auto it = keys.begin(); it != keys.end(); ++it) found.append(it.key() + "=" + *it);
        found.sort();
        co_return found.join(',');
    };
    const Call readOne = [](AuthManager& auth) -> QCoro::Task<QString> {
        co_return (co_await auth.getAPIKey(QStringLiteral("aliyun"))).value_or("none");
    };
    const struct {
        const char* name;
        bool duringStartUp;
        Call call;
        QString result;
        QString savedLater;  // what a later manager reads for "bocha"
    } cases[] = {
        {"save, during start-up", true, save, "failed: the API key of bocha could not be stored",
         "none"},
        {"save, its own call", false, save, "saved", saved},
        {"read all, during start-up", true, readAll, "", "none"},
        {"read all, its own call", false, readAll, "aliyun=" + stored + ",deepseek=" + stored,
         "none"},
        {"read one, during start-up", true, readOne, "none", "none"},
        {"read one, its own call", false, readOne, stored, "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const testing_support::FreedMemoryScribble scribble;
        auto keyring = std::make_shared<KeyringDouble>();
        auto prefs = open(keyring);
        runTask(AuthManager(prefs).saveAPIKey("aliyun", stored));
        if (c.duringStartUp) {
            runTask(prefs->setString("provider_api_key_legacy", "legacy-key-0123456789"));
        } else {
            // Two keys, so that reading them all waits for the keyring more than once.
            runTask(AuthManager(prefs).saveAPIKey("deepseek", stored));
        }
        keyring->reads = KeyringDouble::Answers::whenReleased;
        auto auth = std::make_unique<AuthManager>(prefs);
        if (!c.duringStartUp) runTask(auth->initialize());
        QCoro::Task<QString> calling = c.call(*auth);
        ASSERT_FALSE(calling.isReady()) << "the keyring has not answered yet";

        auth.reset();
        keyring->reads = KeyringDouble::Answers::atOnce;
        keyring->release();
        EXPECT_EQ(runTask(std::move(calling)), c.result);
        EXPECT_EQ(runTask(AuthManager(prefs).getAPIKey("bocha")).value_or("none"), c.savedLater);
    }
}

// Every start saves the deployment's keys: an unchanged key must not reach the keyring again,
// where a write can make the desktop ask to create a keyring.
TEST_F(AuthManagerTest, SavingAnUnchangedKeyWritesNothing) {
    struct CountingKeyring : testing_support::KeyringDouble {
        std::unique_ptr<framework::KeyringCall> write(const QString& key,
                                                      const QString& value) override {
            ++writeCount;
            return KeyringDouble::write(key, value);
        }
        int writeCount = 0;
    };
    auto keyring = std::make_shared<CountingKeyring>();
    auto prefs = open(keyring);
    AuthManager auth(prefs);
    runTask(auth.saveAPIKey("aliyun", "deployment-key-1"));
    const int afterFirst = keyring->writeCount;
    EXPECT_GE(afterFirst, 1);
    runTask(AuthManager(prefs).saveAPIKey("aliyun", "deployment-key-1"));
    EXPECT_EQ(keyring->writeCount, afterFirst);
    runTask(auth.saveAPIKey("aliyun", "deployment-key-2"));
    EXPECT_EQ(keyring->writeCount, afterFirst + 1);
    EXPECT_EQ(keyring->values.value("provider_api_key_aliyun"), "deployment-key-2");
}

TEST_F(AuthManagerTest, SavedKeysAreSeenByEveryInstanceAndNeverLogged) {
    auto keyring = std::make_shared<testing_support::KeyringDouble>();
    auto prefs = open(keyring);
    testing_support::LogCapture log;
    AuthManager first(prefs);
    runTask(first.saveAPIKey("bocha", "bocha-secret-key-0000000000"));
    runTask(first.saveAPIKey("ombrix", ""));
    EXPECT_EQ(keyring->values.value("provider_api_key_bocha"), "bocha-secret-key-0000000000");
    EXPECT_EQ(runTask(first.getAPIKey("bocha")), "bocha-secret-key-0000000000");
    AuthManager second(prefs);
    EXPECT_EQ(runTask(second.getAPIKey("bocha")), "bocha-secret-key-0000000000");
    EXPECT_EQ(runTask(second.getAPIKey("nobody")), std::nullopt);
    EXPECT_EQ(runTask(second.getAllAPIKeys()).value("ombrix", "absent"), "");
    EXPECT_FALSE(log.lines().join('\n').contains("bocha-secret-key"));
    EXPECT_FALSE(filesOnDisk().contains("bocha-secret-key"));
}

// Through the desktop keyring (scripts/with-keyring.sh starts a private one): a saved key
// survives a new AuthManager over a new preference store.
TEST_F(AuthManagerTest, WithTheSystemKeyringASavedKeySurvivesANewAuthManager) {
    const QString service =
        QStringLiteral("workstation-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    auto prefs = open(framework::systemKeyring(service));
    if (!prefs->credentialsInKeyring()) {
        GTEST_SKIP() << "no keyring answers on the session bus; run the tests through "
                        "scripts/with-keyring.sh";
    }
    runTask(AuthManager(prefs).saveAPIKey("volcengine", "volc-key-in-the-keyring-000"));
    prefs.reset();
    auto reopened = open(framework::systemKeyring(service));
    AuthManager later(reopened);
    EXPECT_EQ(runTask(later.getAllAPIKeys()).value("volcengine"), "volc-key-in-the-keyring-000");
    EXPECT_FALSE(filesOnDisk().contains("volc-key-in-the-keyring"));
}

}  // namespace

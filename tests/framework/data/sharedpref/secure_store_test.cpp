#include "framework/data/sharedpref/secure_store.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QFile>
#include <QUuid>

#include "support/keyring_double.h"
#include "support/log_capture.h"
#include "support/no_session_bus.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "support/temp_dir_fixture.h"

namespace {

using framework::SecureStore;
using testing_support::KeyringDouble;
using testing_support::runTask;

constexpr std::chrono::milliseconds kShortLimit{50};

class SecureStoreTest : public testing_support::TempDirTest {
protected:
    std::shared_ptr<SecureStore> open() {
        const QString file = path("secure/credentials.json");
        if (!_withoutBus) return runTask(SecureStore::open(_service, file));
        return runTask(SecureStore::open(systemKeyringWithoutBus(), file));
    }
    std::shared_ptr<framework::Keyring> systemKeyringWithoutBus() const {
        return testing_support::systemKeyringWithoutBus(_service);
    }

    std::shared_ptr<SecureStore> openOver(std::shared_ptr<KeyringDouble> keyring) {
        return runTask(
            SecureStore::open(std::move(keyring), path("secure/credentials.json"), kShortLimit));
    }
    static std::shared_ptr<KeyringDouble> silentKeyring() {
        auto keyring = std::make_shared<KeyringDouble>();
        keyring->reads = keyring->writes = KeyringDouble::Answers::never;
        return keyring;
    }

    // The store's keyring sees no session bus; the process's own bus stays as it is for the
    // suite's later tests, which run in the same process.
    void withoutKeyring() { _withoutBus = true; }

private:
    bool _withoutBus = false;
    QString _service =
        QStringLiteral("workstation-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
};

TEST_F(SecureStoreTest, WithoutAKeyringValuesLiveInAFileOnlyTheUserCanRead) {
    withoutKeyring();
    auto store = open();
    ASSERT_FALSE(store->usesKeyring());
    EXPECT_EQ(runTask(store->read("internal_authToken")), std::nullopt);
    ASSERT_TRUE(runTask(store->write("internal_authToken", "tok-1")));
    ASSERT_TRUE(runTask(store->write("internal_userList", "{}")));
    ASSERT_TRUE(runTask(store->remove("internal_userList")));

    const QString file = path("secure/credentials.json");
    EXPECT_EQ(QFile::permissions(file) & 0x0077, 0);
    EXPECT_EQ(QFile::permissions(path("secure")) & 0x0077, 0);

    auto reopened = open();
    EXPECT_EQ(runTask(reopened->read("internal_authToken")), QStringLiteral("tok-1"));
    EXPECT_EQ(runTask(reopened->read("internal_userList")), std::nullopt);
}

// Without a session bus no keyring can answer, and the first call says so: the probe ends
// before the event loop runs, so no wait of the answer limit is started.
TEST_F(SecureStoreTest, WithoutASessionBusTheFileIsUsedAtOnce) {
    testing_support::LogCapture log;
    auto store = SecureStore::create(systemKeyringWithoutBus(), path("secure/credentials.json"),
                                     std::chrono::hours(1));
    QCoro::Task<> probing = store->probe();
    EXPECT_TRUE(probing.isReady());
    EXPECT_FALSE(store->usesKeyring());
    EXPECT_TRUE(log.contains(QStringLiteral("no keyring answers (no session bus)")));
    QCoro::Task<bool> writing = store->write("internal_authToken", "tok-1");
    ASSERT_TRUE(writing.isReady());
    EXPECT_TRUE(runTask(std::move(writing)));
    EXPECT_EQ(QFile::permissions(path("secure/credentials.json")) & 0x0077, 0);
}

// A session bus on which no keyring is registered or can be started: the keyring's refusal
// comes back from the bus, so the file is used without the answer limit running out. The run in
// such a session is registered in tests/framework/CMakeLists.txt.
TEST_F(SecureStoreTest, OnABusWithoutAKeyringServiceTheFileIsUsedWithoutTheLimit) {
    if (qEnvironmentVariable("WORKSTATION_BARE_SESSION_BUS") != QLatin1String("1")) {
        GTEST_SKIP() << "runs in its own session bus that knows no services";
    }
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
    testing_support::LogCapture log;
    auto store = runTask(SecureStore::open(framework::systemKeyring("workstation-test-bare-bus"),
                                           path("secure/credentials.json"), std::chrono::hours(1)));
    EXPECT_FALSE(store->usesKeyring());
    EXPECT_TRUE(log.contains(QStringLiteral("no keyring answers")));
    ASSERT_TRUE(runTask(store->write("internal_authToken", "tok-1")));
    EXPECT_EQ(QFile::permissions(path("secure/credentials.json")) & 0x0077, 0);
}

TEST_F(SecureStoreTest, ABrokenFallbackFileIsReadAsEmpty) {
    withoutKeyring();
    {
        auto store = open();
        ASSERT_TRUE(runTask(store->write("k", "v")));
    }
    QFile f(path("secure/credentials.json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("{broken");
    f.close();
    auto store = open();
    EXPECT_EQ(runTask(store->read("k")), std::nullopt);
    ASSERT_TRUE(runTask(store->write("k", "w")));
    EXPECT_EQ(runTask(open()->read("k")), QStringLiteral("w"));
}

TEST_F(SecureStoreTest, WithAKeyringValuesStayOutOfEveryFile) {
    auto store = open();
    if (!store->usesKeyring()) {
        GTEST_SKIP() << "no keyring answers on the session bus; run the tests through "
                        "scripts/test.sh, which starts a private unlocked gnome-keyring";
    }
    ASSERT_TRUE(runTask(store->write("internal_authToken", "tok-keyring")));
    EXPECT_EQ(runTask(open()->read("internal_authToken")), QStringLiteral("tok-keyring"));
    EXPECT_FALSE(QFile::exists(path("secure/credentials.json")));
    ASSERT_TRUE(runTask(store->remove("internal_authToken")));
    EXPECT_EQ(runTask(open()->read("internal_authToken")), std::nullopt);
}

// A keyring waiting for a prompt nobody answers counts as none once the limit passes: the
// warning names the file, and the values live there from then on.
TEST_F(SecureStoreTest, AKeyringThatNeverAnswersCountsAsNone) {
    auto keyring = silentKeyring();
    testing_support::LogCapture log;
    auto store = openOver(keyring);
    EXPECT_FALSE(store->usesKeyring());
    EXPECT_TRUE(log.contains(QStringLiteral("no keyring answers")));
    EXPECT_TRUE(log.contains(path("secure/credentials.json")));
    ASSERT_TRUE(runTask(store->write("internal_authToken", "tok-1")));
    EXPECT_EQ(keyring->callCount, 1) << "after the unanswered probe nothing goes to the keyring";
    EXPECT_EQ(QFile::permissions(path("secure/credentials.json")) & 0x0077, 0);
    EXPECT_EQ(runTask(openOver(silentKeyring())->read("internal_authToken")),
              QStringLiteral("tok-1"));
}

// A keyring that answers reads but leaves a write unanswered (the "create keyring" prompt):
// the write still succeeds, in the file, together with what the keyring held; a later run
// whose keyring lacks the value finds it in the file, and a value the keyring takes again
// leaves the file.
TEST_F(SecureStoreTest, AWriteTheKeyringLeavesUnansweredGoesToTheFileWithWhatItHeld) {
    auto keyring = std::make_shared<KeyringDouble>();
    keyring->values.insert("internal_userList", "{}");
    keyring->writes = KeyringDouble::Answers::never;
    auto store = openOver(keyring);
    ASSERT_TRUE(store->usesKeyring());
    EXPECT_EQ(runTask(store->read("internal_userList")), QStringLiteral("{}"));
    ASSERT_TRUE(runTask(store->write("internal_authToken", "tok-2")));
    EXPECT_FALSE(store->usesKeyring());

    auto answering = std::make_shared<KeyringDouble>();
    auto reopened = openOver(answering);
    ASSERT_TRUE(reopened->usesKeyring());
    EXPECT_EQ(runTask(reopened->read("internal_authToken")), QStringLiteral("tok-2"));
    EXPECT_EQ(runTask(reopened->read("internal_userList")), QStringLiteral("{}"));
    ASSERT_TRUE(runTask(reopened->write("internal_authToken", "")));
    answering->values.clear();
    EXPECT_EQ(runTask(openOver(answering)->read("internal_authToken")), std::nullopt)
        << "the file's older token must not come back";
}

// Calls still waiting for the keyring when the store goes end with it: each caller gets its
// "not stored" or "not found" at once, nothing reaches the fallback file, and the keyring's late
// answers reach nobody.
TEST_F(SecureStoreTest, CallsStillWaitingWhenTheStoreGoesEndWithIt) {
    auto keyring = std::make_shared<KeyringDouble>();
    keyring->values.insert("internal_userList", "{}");
    auto store =
        runTask(SecureStore::open(keyring, path("secure/credentials.json"), std::chrono::hours(1)));
    ASSERT_TRUE(store->usesKeyring());
    keyring->reads = keyring->writes = KeyringDouble::Answers::whenReleased;

    std::optional<bool> written, removed;
    std::optional<std::optional<QString>> read;
    const auto write = [&]() -> QCoro::Task<> {
        written = co_await store->write("internal_authToken", "tok-3");
    };
    const auto remove = [&]() -> QCoro::Task<> {
        removed = co_await store->remove("internal_expertToken");
    };
    const auto readList = [&]() -> QCoro::Task<> {
        read = co_await store->read("internal_userList");
    };
    auto writing = write();
    auto removing = remove();
    auto reading = readList();
    ASSERT_FALSE(written || removed || read) << "the keyring has not answered yet";

    store.reset();
    EXPECT_EQ(written, false);
    EXPECT_EQ(removed, false);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, std::nullopt);
    keyring->release();
    QCoreApplication::processEvents();
    EXPECT_FALSE(QFile::exists(path("secure/credentials.json")));
    EXPECT_FALSE(keyring->values.contains("internal_authToken"))
        << "the store deleted the calls it waited on";
}

// A desktop whose keyring has no default collection (a session where none was ever made): the
// store goes to its file at once, and the keyring is never asked to create one, which would
// put its own password prompt over the application. The run in a private session with such a
// keyring is registered in tests/framework/CMakeLists.txt.
TEST_F(SecureStoreTest, WithoutADefaultKeyringCollectionTheFileIsUsedWithoutAsking) {
    if (qEnvironmentVariable("WORKSTATION_KEYRING_WITHOUT_DEFAULT") != QLatin1String("1")) {
        GTEST_SKIP() << "runs in its own session bus with a keyring that has no default collection";
    }
    const auto defaultAlias = [] {
        QDBusMessage readAlias =
            QDBusMessage::createMethodCall("org.freedesktop.secrets", "/org/freedesktop/secrets",
                                           "org.freedesktop.Secret.Service", "ReadAlias");
        readAlias << QStringLiteral("default");
        const QDBusReply<QDBusObjectPath> reply = QDBusConnection::sessionBus().call(readAlias);
        return reply.isValid() ? reply.value().path() : reply.error().message();
    };
    ASSERT_EQ(defaultAlias(), "/");
    testing_support::LogCapture log;
    auto store = open();
    EXPECT_FALSE(store->usesKeyring());
    EXPECT_TRUE(log.contains(QStringLiteral("the keyring has no default collection")));
    ASSERT_TRUE(runTask(store->write("internal_authToken", "tok-1"), std::chrono::seconds(5)));
    EXPECT_EQ(runTask(open()->read("internal_authToken")), QStringLiteral("tok-1"));
    EXPECT_EQ(defaultAlias(), "/") << "no keyring was made";
}

}  // namespace

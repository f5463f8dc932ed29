#include "framework/data/sharedpref/preference_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "framework/data/sharedpref/shared_preference_helper.h"
#include "preference_fixture.h"
#include "support/keyring_double.h"
#include "support/no_session_bus.h"
#include "support/print_to.h"

namespace {

using framework::Preferences;
using testing_support::KeyringDouble;
using testing_support::runTask;
using testing_support::waitUntil;

class PreferenceStoreKeyringTest : public testing_support::PreferenceStoreTest {
protected:
    std::shared_ptr<framework::PreferenceStore> openOver(std::shared_ptr<KeyringDouble> keyring,
                                                         std::chrono::milliseconds limit) {
        return runTask(framework::PreferenceStore::open(path("held"), Preferences::credentialKeys(),
                                                        std::move(keyring), limit));
    }
};

// Without a session bus a start reads the credentials an earlier run left in the user-only file
// at once: the keyring's limit is not waited for.
TEST_F(PreferenceStoreKeyringTest, WithoutASessionBusTheFileCredentialsAreReadAtOnce) {
    ASSERT_TRUE(QDir().mkpath(path("held")));
    QFile file(path("held/credentials.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral(R"({"%1":"file-token"})").arg(Preferences::auth_token()).toUtf8());
    file.close();

    auto held = runTask(framework::PreferenceStore::open(
        path("held"), Preferences::credentialKeys(),
        testing_support::systemKeyringWithoutBus(QStringLiteral("workstation-test-no-bus")),
        std::chrono::hours(1)));
    EXPECT_TRUE(held->credentialsLoaded().isReady());
    EXPECT_EQ(held->getString(Preferences::auth_token()), QStringLiteral("file-token"));
    EXPECT_FALSE(held->credentialsInKeyring());
}

// The store opens while the keyring has not answered; the stored token is read once it does,
// and a credential written meanwhile is read back at once and wins over the loaded one.
TEST_F(PreferenceStoreKeyringTest, OpeningDoesNotWaitForTheKeyring) {
    auto keyring = std::make_shared<KeyringDouble>();
    keyring->reads = keyring->writes = KeyringDouble::Answers::whenReleased;
    keyring->values.insert(Preferences::auth_token(), "stored-token");
    keyring->values.insert(Preferences::expert_token(), "stored-expert");
    auto held = openOver(keyring, std::chrono::hours(1));
    framework::SharedPreferenceHelper prefs(held);

    bool tokenRead = false;
    std::optional<QString> token;
    const auto readToken = [&]() -> QCoro::Task<> {
        token = co_await prefs.authToken();
        tokenRead = true;
    };
    auto reading = readToken();
    auto writing = held->setString(Preferences::expert_token(), "new-expert");
    EXPECT_EQ(held->getString(Preferences::expert_token()), QStringLiteral("new-expert"));
    EXPECT_FALSE(tokenRead) << "the token is not known before the keyring answers";

    ASSERT_TRUE(waitUntil([&] {
        keyring->release();
        return tokenRead;
    }));
    EXPECT_EQ(token, QStringLiteral("stored-token"));
    EXPECT_EQ(held->getString(Preferences::expert_token()), QStringLiteral("new-expert"));
    EXPECT_TRUE(held->credentialsInKeyring());
    ASSERT_TRUE(waitUntil([&] {
        keyring->release();
        return keyring->values.value(Preferences::expert_token()) == "new-expert";
    }));
    runTask(std::move(writing));
    runTask(std::move(reading));
}

// A write the keyring never answers is read back at once and kept in the user-only file once
// the limit passes, so a restart over the same silent keyring still finds it.
TEST_F(PreferenceStoreKeyringTest, AWriteTheKeyringNeverAnswersIsStillKept) {
    auto keyring = std::make_shared<KeyringDouble>();
    keyring->writes = KeyringDouble::Answers::never;
    auto slow = openOver(keyring, std::chrono::milliseconds(50));
    runTask(slow->credentialsLoaded());
    auto writing = slow->setString(Preferences::auth_token(), "login-token");
    EXPECT_EQ(slow->getString(Preferences::auth_token()), QStringLiteral("login-token"));
    EXPECT_TRUE(runTask(std::move(writing)));
    EXPECT_FALSE(slow->credentialsInKeyring());

    auto again = openOver(keyring, std::chrono::milliseconds(50));
    runTask(again->credentialsLoaded());
    EXPECT_EQ(again->getString(Preferences::auth_token()), QStringLiteral("login-token"));
}

// A credential write the keyring has not answered does not keep the store alive: when its
// owner lets it go, the write ends with false instead of waiting on for nobody.
TEST_F(PreferenceStoreKeyringTest, AWriteStillWaitingWhenTheStoreGoesEndsWithIt) {
    auto keyring = std::make_shared<KeyringDouble>();
    keyring->writes = KeyringDouble::Answers::whenReleased;
    auto held = openOver(keyring, std::chrono::hours(1));
    runTask(held->credentialsLoaded());
    std::optional<bool> written, removed;
    const auto write = [&]() -> QCoro::Task<> {
        written = co_await held->setString(Preferences::auth_token(), "login-token");
    };
    const auto remove = [&]() -> QCoro::Task<> {
        removed = co_await held->remove(Preferences::expert_token());
    };
    auto writing = write();
    auto removing = remove();
    EXPECT_EQ(held->getString(Preferences::auth_token()), QStringLiteral("login-token"));
    ASSERT_FALSE(written || removed);

    held.reset();
    EXPECT_EQ(written, false);
    EXPECT_EQ(removed, false);
}

// The load of the credentials does not keep the store: let go while the keyring has not
// answered (its first call, or a credential's read), the store goes at once with the keyring
// call, and a write waiting for the load ends with false.
TEST_F(PreferenceStoreKeyringTest, AStoreLetGoWhileItsCredentialsLoadEndsTheLoad) {
    for (const int answeredBefore : {0, 1}) {
        SCOPED_TRACE(answeredBefore);
        auto keyring = std::make_shared<KeyringDouble>();
        keyring->reads = KeyringDouble::Answers::whenReleased;
        auto held = openOver(keyring, std::chrono::hours(1));
        if (answeredBefore) {
            keyring->release();
            ASSERT_TRUE(waitUntil([&] { return keyring->callCount == 2; }));
        }
        std::optional<bool> written;
        const auto write = [&]() -> QCoro::Task<> {
            written = co_await held->setString(Preferences::auth_token(), "login-token");
        };
        auto writing = write();
        ASSERT_FALSE(written);

        const std::weak_ptr<framework::PreferenceStore> store = held;
        held.reset();
        ASSERT_TRUE(store.expired()) << "the load keeps the store";
        EXPECT_EQ(written, false);
        keyring->release();
        runTask(std::move(writing));
    }
}

// A list survives reopening the store, order and duplicates kept; an empty list is a value, not
// an absence; a text stored under the key is not taken for a list.
using PreferenceStoreListTest = testing_support::PreferenceStoreTest;

TEST_F(PreferenceStoreListTest, AListOfTextsIsKeptAsWritten) {
    const QString key = QStringLiteral("zareve.research.archived.v1.42");
    EXPECT_EQ(store->getStringList(key), std::nullopt);
    const QStringList ids{QStringLiteral("b-2"), QStringLiteral("a,1"), QStringLiteral("b-2"),
                          QStringLiteral("\"引号\"")};
    EXPECT_TRUE(runTask(store->setStringList(key, ids)));
    reopen();
    EXPECT_EQ(store->getStringList(key), ids);
    EXPECT_TRUE(runTask(store->setStringList(key, {})));
    EXPECT_EQ(store->getStringList(key), QStringList());
    for (const char* stored : {"b-2", "[1,2]", "{\"a\":[]}", "[\"a\""}) {
        SCOPED_TRACE(stored);
        EXPECT_TRUE(runTask(store->setString(key, QString::fromUtf8(stored))));
        EXPECT_EQ(store->getStringList(key), std::nullopt);
    }
}

}  // namespace

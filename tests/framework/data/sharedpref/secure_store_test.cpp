#include "framework/data/sharedpref/secure_store.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QUuid>

#include "support/print_to.h"
#include "support/run_task.h"
#include "support/temp_dir_fixture.h"

namespace {

using framework::SecureStore;
using testing_support::runTask;

class SecureStoreTest : public testing_support::TempDirTest {
protected:
    std::shared_ptr<SecureStore> open() {
        return runTask(SecureStore::open(_service, path("secure/credentials.json")));
    }

    // Every test case runs in its own process (gtest_discover_tests), so the bus address set
    // here is the one the keyring client sees first.
    static void withoutKeyring() {
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/workstation-test-bus");
    }

private:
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

}  // namespace

#include "framework/data/auth_repository.h"

#include <gtest/gtest.h>

#include "framework/data/network/drisk_dio_exception.h"
#include "support/auth_store_fixture.h"
#include "support/freed_memory_scribble.h"
#include "support/print_to.h"

namespace {

using framework::Preferences;
using testing_support::BusEvent;
using testing_support::runTask;

using AuthRepositoryTest = testing_support::AuthStoreTest;
using AuthRepositoryOverKeyringTest = testing_support::AuthStoreOverKeyringDoubleTest;

TEST_F(AuthRepositoryTest, OnlyExpertAccountsKeepAnExpertToken) {
    const std::pair<qint64, bool> cases[] = {{0, true},   {100, true},  {200, true}, {210, true},
                                             {500, true}, {1000, true}, {2, false},  {101, false}};
    for (const auto& [type, expert] : cases) {
        SCOPED_TRACE(type);
        runTask(prefs->removeStorage(Preferences::expert_token()));
        runTask(prefs->removeStorage(Preferences::is_expert()));
        EXPECT_EQ(runTask(repository->saveExpertLogged(type, QStringLiteral("tok"))), expert);
        EXPECT_EQ(prefStore->getString(Preferences::expert_token()).has_value(), expert);
        EXPECT_EQ(prefStore->getBool(Preferences::is_expert()).has_value(), expert);
    }
}

// A repository let go while the expert token waits for the keyring is not touched when the
// keyring answers, and the token and the expert flag are both stored.
TEST_F(AuthRepositoryOverKeyringTest, AnExpertLoginOutlivingItsRepositoryIsStillStored) {
    const testing_support::FreedMemoryScribble scribble;
    keyringDouble->writes = testing_support::KeyringDouble::Answers::whenReleased;
    auto own = std::make_shared<framework::AuthRepository>(api, prefs);
    QCoro::Task<bool> saving = own->saveExpertLogged(200, QStringLiteral("expert-tok"));
    ASSERT_FALSE(saving.isReady()) << "the keyring has not answered yet";

    own.reset();
    keyringDouble->release();
    EXPECT_TRUE(runTask(std::move(saving)));
    EXPECT_EQ(keyringDouble->values.value(Preferences::expert_token()), "expert-tok");
    EXPECT_EQ(prefStore->getBool(Preferences::is_expert()), true);
}

TEST_F(AuthRepositoryTest, AnAccountWithoutTenantOrPhoneIsNotStored) {
    framework::UserInfo info;
    info.phoneNumber = QStringLiteral("13800000000");
    EXPECT_FALSE(runTask(repository->addUserInfo(info)));
    info.merchant = QStringLiteral("demo");
    EXPECT_TRUE(runTask(repository->addUserInfo(info)));
    const auto list = repository->getUserInfoList();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].first, QStringLiteral("demo-13800000000"));
}

TEST_F(AuthRepositoryTest, ReadsOfNothingStoredGiveTheDefaults) {
    EXPECT_EQ(runTask(repository->getUserId()), -1);
    EXPECT_EQ(runTask(repository->getProductLine()), 1);
    EXPECT_FALSE(runTask(repository->isAuth()));
    EXPECT_FALSE(runTask(repository->isLoggedIn()));
}

TEST_F(AuthRepositoryTest, LogoutCompletesOnceTheSessionIsGoneFromDisk) {
    loginDemo();
    runTask(prefs->setStorageSync(Preferences::app_code(), QStringLiteral("x")));
    runTask(prefs->setStorageSync(Preferences::project_simple(), QStringLiteral("x")));
    runTask(prefs->setStorageSync(Preferences::device_info_list_temp(), QStringLiteral("x")));

    EXPECT_TRUE(runTask(repository->logout()));

    // What a new process finds.
    openPreferences();
    EXPECT_EQ(prefStore->getString(Preferences::auth_token()), QString());
    EXPECT_EQ(prefStore->getInt(Preferences::user_id()), -1);
    EXPECT_EQ(prefStore->getBool(Preferences::is_logged_in()), false);
    EXPECT_EQ(prefStore->getBool(Preferences::is_auth()), false);
    for (const QString& key :
         {Preferences::app_code(), Preferences::merchant(), Preferences::device_info_list_temp(),
          Preferences::project_simple(), Preferences::user_info()}) {
        EXPECT_FALSE(prefStore->containsKey(key)) << key.toStdString();
    }
    // The saved accounts stay for the switcher.
    EXPECT_EQ(prefs->getUserList().size(), 1);
}

TEST_F(AuthRepositoryTest, AFailingAppInitRoutesBeforeTheFailureArrives) {
    server->injectFault(QStringLiteral("/index/init"), {.httpStatus = 503});
    bool routedFirst = false;
    try {
        runTask(repository->appInit(QStringLiteral("/login")));
    } catch (const framework::DriskDioException&) {
        routedFirst =
            events == std::vector<BusEvent>{{QStringLiteral("routerGo"), QStringLiteral("/login")}};
    }
    EXPECT_TRUE(routedFirst);
}

TEST_F(AuthRepositoryTest, TheRefreshAsksForTheGivenAccount) {
    loginDemo();
    const qint64 id = server->database().demoAccountId();
    const QString token = runTask(repository->refreshToken(id));
    EXPECT_EQ(server->database().accountForToken(token), id);
    const auto sent = server->requestsTo(QStringLiteral("/auth/refreshToken"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].body["userId"], id);
}

}  // namespace

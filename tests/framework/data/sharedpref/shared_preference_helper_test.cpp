#include "framework/data/sharedpref/shared_preference_helper.h"

#include <gtest/gtest.h>

#include <QFile>

#include "framework/data/app_repository.h"
#include "preference_fixture.h"
#include "support/log_capture.h"
#include "support/print_to.h"

namespace {

using framework::Preferences;
using framework::SharedPreferenceHelper;
using framework::UserInfo;
using testing_support::runTask;

class SharedPreferenceHelperTest : public testing_support::PreferenceStoreTest {
protected:
    void SetUp() override {
        PreferenceStoreTest::SetUp();
        helper = std::make_unique<SharedPreferenceHelper>(store);
    }
    void reopenHelper() {
        reopen();
        helper = std::make_unique<SharedPreferenceHelper>(store);
    }
    static UserInfo account(const char* merchant, const char* phone, const char* nick) {
        UserInfo u;
        u.userId = 9;
        u.type = 200;
        u.status = 1;
        u.nickName = QString::fromUtf8(nick);
        u.merchant = QString::fromLatin1(merchant);
        u.phoneNumber = QString::fromLatin1(phone);
        u.token = QStringLiteral("account-token");
        return u;
    }
    QByteArray settingsFileText() const {
        QFile f(path("prefs/settings.ini"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::unique_ptr<SharedPreferenceHelper> helper;
};

TEST_F(SharedPreferenceHelperTest, AFreshStoreAnswersTheDefaultsOfTheKeyTable) {
    EXPECT_EQ(runTask(helper->productLine()), 1);
    EXPECT_EQ(runTask(helper->defGroup()), -1);
    EXPECT_EQ(runTask(helper->defProj()), -1);
    EXPECT_EQ(runTask(helper->defScholarProject()), -1);
    EXPECT_EQ(runTask(helper->userId()), -1);
    EXPECT_EQ(runTask(helper->authToken()), std::nullopt);
    EXPECT_FALSE(runTask(helper->isLoggedIn()));
    EXPECT_FALSE(runTask(helper->isAuth()));
    EXPECT_FALSE(helper->isDarkMode());
    EXPECT_EQ(helper->languageCode(), std::nullopt);
    EXPECT_EQ(helper->initSelectedLanguage(), std::nullopt);
    EXPECT_TRUE(helper->getUserList().isEmpty());
    EXPECT_FALSE(runTask(helper->isInternal()));
    helper->internalDefault = true;
    EXPECT_TRUE(runTask(helper->isInternal()));
    EXPECT_FALSE(runTask(helper->isInternalDemo()));
    ASSERT_TRUE(runTask(helper->saveIsInternal(false)));
    EXPECT_FALSE(runTask(helper->isInternal()));
}

TEST_F(SharedPreferenceHelperTest, EachEnvironmentSeesOnlyItsOwnSessionAndItSurvivesARestart) {
    ASSERT_TRUE(runTask(helper->saveUserId(5)));
    ASSERT_TRUE(runTask(helper->saveAuthToken(QStringLiteral("internal-token"))));
    ASSERT_TRUE(runTask(helper->saveIsLoggedIn(true)));

    useEnvironment(false, false);
    EXPECT_EQ(runTask(helper->userId()), -1);
    EXPECT_EQ(runTask(helper->authToken()), std::nullopt);
    EXPECT_FALSE(runTask(helper->isLoggedIn()));

    useEnvironment(true, false);
    reopenHelper();
    EXPECT_EQ(runTask(helper->userId()), 5);
    EXPECT_EQ(runTask(helper->authToken()), QStringLiteral("internal-token"));
    EXPECT_TRUE(runTask(helper->isLoggedIn()));
    EXPECT_TRUE(settingsFileText().contains("internal_userId"));

    ASSERT_TRUE(runTask(helper->saveAuthToken(std::nullopt)));
    EXPECT_EQ(runTask(helper->authToken()), std::nullopt);
}

TEST_F(SharedPreferenceHelperTest, CredentialsNeverReachThePlainSettingsFile) {
    ASSERT_TRUE(runTask(helper->saveAuthToken(QStringLiteral("tok-secret-1"))));
    ASSERT_TRUE(runTask(helper->saveExpertToken(QStringLiteral("tok-secret-2"))));
    ASSERT_TRUE(runTask(helper->addUserInfo(account("m1", "138", "a"))));
    ASSERT_TRUE(runTask(helper->setUserInfo(QStringLiteral(R"({"token":"tok-secret-3"})"))));
    ASSERT_TRUE(runTask(helper->saveMerchant(QStringLiteral("m1"))));
    const QByteArray text = settingsFileText();
    EXPECT_TRUE(text.contains("internal_merchant"));
    for (const char* secret : {"tok-secret", "account-token"}) {
        EXPECT_FALSE(text.contains(secret)) << secret;
    }
    EXPECT_EQ(QFile::permissions(path("prefs/settings.ini")) & 0x0077, 0);
    EXPECT_EQ(QFile::permissions(path("prefs")) & 0x0077, 0);
}

TEST_F(SharedPreferenceHelperTest, AccountsAreKeyedByTenantAndPhoneAndReplacedOnRelogin) {
    UserInfo noPhone = account("m1", "139", "no phone");
    noPhone.phoneNumber.reset();
    EXPECT_FALSE(runTask(helper->addUserInfo(noPhone)));
    UserInfo noMerchant = account("m1", "139", "no tenant");
    noMerchant.merchant.reset();
    EXPECT_FALSE(runTask(helper->addUserInfo(noMerchant)));

    ASSERT_TRUE(runTask(helper->addUserInfo(account("m1", "138", "first"))));
    ASSERT_TRUE(runTask(helper->addUserInfo(account("m2", "138", "other tenant"))));
    ASSERT_TRUE(runTask(helper->addUserInfo(account("m1", "138", "again"))));

    reopenHelper();
    const auto list = helper->getUserList();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].first, "m1-138");
    EXPECT_EQ(list[0].second.nickName, "again");
    EXPECT_EQ(list[0].second.token, QStringLiteral("account-token"));
    EXPECT_EQ(list[1].first, "m2-138");
}

TEST_F(SharedPreferenceHelperTest, ABrokenAccountListIsReadAsAbsentAndCanBeWrittenAgain) {
    ASSERT_TRUE(runTask(store->setString(Preferences::user_list(), QStringLiteral("[1,2"))));
    EXPECT_TRUE(helper->getUserList().isEmpty());
    ASSERT_TRUE(runTask(helper->addUserInfo(account("m1", "138", "a"))));
    EXPECT_EQ(helper->getUserList().size(), 1);

    // One entry that does not decode costs only that entry, and is kept for later builds.
    ASSERT_TRUE(runTask(store->setString(
        Preferences::user_list(), QStringLiteral(R"({"bad-1":{"nickName":"no ids"},"m1-138":)") +
                                      framework::json::dump(account("m1", "138", "good").toJson()) +
                                      "}")));
    auto list = helper->getUserList();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].second.nickName, "good");
    ASSERT_TRUE(runTask(helper->addUserInfo(account("m3", "1", "new"))));
    EXPECT_TRUE(store->getString(Preferences::user_list())->contains("bad-1"));
}

TEST_F(SharedPreferenceHelperTest, AnUndecodableAccountIsLoggedWithItsPhoneNumberMasked) {
    ASSERT_TRUE(runTask(store->setString(
        Preferences::user_list(), QStringLiteral(R"({"m1-13800001234":{"nickName":"x"}})"))));
    testing_support::LogCapture log;
    EXPECT_TRUE(helper->getUserList().isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("m1-*******1234")));
    for (const QString& line : log.lines()) EXPECT_FALSE(line.contains("13800001234"));
}

TEST_F(SharedPreferenceHelperTest, AValueOfAnotherTypeReadsAsTheDefault) {
    ASSERT_TRUE(runTask(helper->setStorageSync(Preferences::user_id(), QStringLiteral("abc"))));
    ASSERT_TRUE(runTask(helper->setStorageSync(Preferences::is_logged_in(), QStringLiteral("1x"))));
    EXPECT_EQ(runTask(helper->userId()), -1);
    EXPECT_FALSE(runTask(helper->isLoggedIn()));
}

TEST_F(SharedPreferenceHelperTest, RawAccessorsUseTheCallersKeyAsIs) {
    const QString key = QStringLiteral("subject_mode_active");
    EXPECT_FALSE(runTask(helper->isTrue(key)));
    ASSERT_TRUE(runTask(helper->setStorageBool(key, true)));
    EXPECT_TRUE(runTask(helper->isTrue(key)));
    EXPECT_TRUE(store->containsKey(key));
    ASSERT_TRUE(runTask(helper->setStorageSync("plain", "v")));
    EXPECT_EQ(runTask(helper->getStorageSync("plain")), QStringLiteral("v"));
    ASSERT_TRUE(runTask(helper->removeStorage("plain")));
    EXPECT_EQ(runTask(helper->getStorageSync("plain")), std::nullopt);
}

TEST_F(SharedPreferenceHelperTest, TheAppRepositoryReadsWhatTheEditionStoreWrote) {
    auto shared = std::make_shared<SharedPreferenceHelper>(store);
    framework::AppRepository repo(shared);
    ASSERT_TRUE(runTask(repo.changeLanguage("zh", "SCA")));
    ASSERT_TRUE(runTask(repo.setInitSelectedLanguage()));
    useEnvironment(false, false);  // machine keys: the same in every environment
    EXPECT_EQ(repo.languageLocale(), QStringLiteral("zh"));
    EXPECT_EQ(repo.languageCode(), QStringLiteral("SCA"));
    EXPECT_EQ(repo.initSelectedLanguage(), true);
    EXPECT_FALSE(repo.isDarkMode());
}

}  // namespace

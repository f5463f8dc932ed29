#include <gtest/gtest.h>

#include "framework/stores/auth_store.h"
#include "support/auth_store_fixture.h"
#include "support/print_to.h"

namespace {

using framework::Config;
using framework::Json;
using testing_support::runTask;

using AuthStoreLoginTest = testing_support::AuthStoreTest;

TEST_F(AuthStoreLoginTest, ThePhoneFieldIsCheckedPerEnvironment) {
    struct Case {
        bool internal;
        const char* value;
        std::optional<QString> error;
    };
    const Case cases[] = {
        {false, "13800000000", std::nullopt},
        {false, "23800000000", QStringLiteral("请输入正确的手机号码")},
        {false, "1380000000", QStringLiteral("请输入正确的手机号码")},
        {false, "", QStringLiteral("请输入手机号码")},
        {true, "doctor.li", std::nullopt},
        {true, "", QStringLiteral("请输入账号")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Config::isInternal = c.internal;
        // Through the store's field, as the screens set it: the validation reacts to changes.
        store->setPhone(QStringLiteral("x"));
        store->setPhone(QString::fromUtf8(c.value));
        EXPECT_EQ(store->errorStore().phone(), c.error);
        EXPECT_EQ(store->errorStore().hasErrorsInLogin(), c.error.has_value());
    }
}

TEST_F(AuthStoreLoginTest, TheCodeFieldAcceptsDigitsOnly) {
    struct Case {
        const char* value;
        std::optional<QString> error;
    };
    const Case cases[] = {
        {"246810", std::nullopt},
        {"", QStringLiteral("请输入验证码")},
        {"24a810", QStringLiteral("请输入正确的验证码")},
        {"-246810", QStringLiteral("请输入正确的验证码")},
        {" 246810", QStringLiteral("请输入正确的验证码")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        store->setCode(QStringLiteral("x"));
        store->setCode(QString::fromUtf8(c.value));
        EXPECT_EQ(store->errorStore().code(), c.error);
    }
}

TEST_F(AuthStoreLoginTest, NoErrorIsShownBeforeAFieldChanges) {
    EXPECT_FALSE(store->errorStore().phone());
    EXPECT_FALSE(store->errorStore().code());
    EXPECT_FALSE(store->errorStore().hasErrorsInLogin());
}

TEST_F(AuthStoreLoginTest, TheCodeLoginSendsWhatTheStoreHoldsNow) {
    const auto& s = server->settings();
    store->setPhone(s.demoPhone);
    store->setCode(s.smsCode);
    store->setInviteCode(QStringLiteral("INV-1"));
    store->setMerchant(s.demoTenantCode);
    runTask(store->verifySms());

    const auto sent = server->requestsTo(QStringLiteral("/auth/verifySms"));
    ASSERT_EQ(sent.size(), 1);
    const Json& body = sent[0].body;
    EXPECT_EQ(body["phone"], s.demoPhone.toStdString());
    EXPECT_EQ(body["code"], s.smsCode.toStdString());
    EXPECT_EQ(body["inviteCode"], "INV-1");
    EXPECT_EQ(body["merchant"], s.demoTenantCode.toStdString());
    EXPECT_EQ(body["userType"], 200);
    EXPECT_EQ(body["needReview"], true);
    EXPECT_EQ(body["defaultStatus"], 1);
}

TEST_F(AuthStoreLoginTest, AWrongCodeSignsNobodyIn) {
    store->setPhone(server->settings().demoPhone);
    store->setCode(QStringLiteral("000000"));
    EXPECT_THROW(runTask(store->verifySms()), std::exception);
    EXPECT_FALSE(store->isLoggedIn());
    EXPECT_TRUE(events.empty());
}

TEST_F(AuthStoreLoginTest, RegistrationSignsTheNewAccountIn) {
    const framework::VerifySmsResp reply =
        runTask(store->registerByPwd(QStringLiteral("13600000009"), QStringLiteral("secret123"),
                                     QStringLiteral("新用户"), 30, 1, QStringLiteral("研究所")));
    EXPECT_TRUE(store->isLoggedIn());
    EXPECT_EQ(store->userId(), reply.userId);
    EXPECT_EQ(store->nickName(), QStringLiteral("新用户"));
    EXPECT_EQ(storedToken(), reply.token);
    const auto sent = server->requestsTo(QStringLiteral("/auth/registerByPwd"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].body["channel"], "drisklab");
    EXPECT_EQ(sent[0].body["productLine"], 1);
    EXPECT_EQ(events.front().name, QStringLiteral("loginSuccess"));
}

TEST_F(AuthStoreLoginTest, ANewNickNameReplacesAndStoresTheRecord) {
    loginDemo();
    const framework::UserInfo info = runTask(store->updateNickName(QStringLiteral("李医生")));
    EXPECT_EQ(info.nickName, QStringLiteral("李医生"));
    EXPECT_EQ(store->nickName(), QStringLiteral("李医生"));
    ASSERT_TRUE(testing_support::waitUntil([&] {
        const auto text = prefStore->getString(framework::Preferences::user_info());
        return text && text->contains(QStringLiteral("李医生"));
    }));
}

}  // namespace

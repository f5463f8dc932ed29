#include "framework/data/network/http/auth_api.h"

#include <gtest/gtest.h>

#include "framework/config/config.h"
#include "framework/data/network/drisk_dio_exception.h"
#include "support/network_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using framework::DriskDioException;
using framework::Json;
using testing_support::runTask;

QStringList bodyKeys(const Json& body) {
    QStringList keys;
    for (auto it = body.begin(); it != body.end(); ++it)
        keys.append(QString::fromStdString(it.key()));
    return keys;
}

template <class T>
QString failureText(QCoro::Task<T> task) {
    try {
        runTask(std::move(task));
    } catch (const DriskDioException& e) {
        return e.text();
    }
    return QStringLiteral("(succeeded)");
}

class AuthApiTest : public testing_support::NetworkTest {
protected:
    const devserver::DevSettings& s() const { return server->settings(); }
};

TEST_F(AuthApiTest, RequestBodiesCarryTheirKeysInOrder) {
    runTask(authApi->sendSms(s().demoPhone, QStringLiteral("inv"), s().demoTenantCode, false));
    runTask(authApi->verifySms(s().demoPhone, s().smsCode, 200, true, QString(), QString()));
    runTask(authApi->loginByPwd(s().demoPhone, s().demoPassword, 100, false, QString(), QString()));
    runTask(
        authApi->loginByAccount(s().demoPhone, s().demoPassword, 200, true, QString(), QString()));
    runTask(authApi->registerByPwd(QStringLiteral("13900000009"), QStringLiteral("pw123456"), 200,
                                   true, QStringLiteral("other"), QStringLiteral("新用户"), 30, 1,
                                   QStringLiteral("某医院"), 1));
    login();
    const qint64 id = server->database().demoAccountId();
    runTask(authApi->verifyPassword(id, s().demoPassword));
    runTask(authApi->queryStatus(id));
    runTask(authApi->queryMyPermission());
    runTask(authApi->authCheck());
    runTask(authApi->updateNickName(QStringLiteral("新昵称")));
    runTask(authApi->refreshToken(id));

    const std::pair<const char*, QStringList> cases[] = {
        {"/auth/sendSms", {"appCode", "phone", "inviteCode", "merchant", "needRegister"}},
        {"/auth/verifySms",
         {"appCode", "phone", "code", "userType", "needReview", "defaultStatus", "inviteCode",
          "merchant"}},
        {"/auth/loginByPwd",
         {"appCode", "phone", "pwd", "userType", "needReview", "inviteCode", "merchant"}},
        {"/workbench/hospital/loginByAccount",
         {"appCode", "account", "pwd", "userType", "needReview", "inviteCode", "merchant",
          "loginType"}},
        {"/auth/registerByPwd",
         {"appCode", "phone", "pwd", "userType", "needReview", "merchant", "channel", "nickName",
          "age", "gender", "workUnit", "productLine"}},
        {"/auth/verifyPassword", {"userId", "password"}},
        {"/auth/queryUserStatus", {"appCode", "userId"}},
        {"/auth/queryMyPermission/9", {"appCode", "version", "product"}},
        {"/auth/checkH5Auth", {"appCode", "unionId", "openId", "phone"}},
        {"/user/updateNickName", {"nickName"}},
        {"/auth/refreshToken", {"appCode", "userId", "timestamp", "sign"}},
    };
    for (const auto& [path, keys] : cases) {
        const QList<devserver::RecordedRequest> sent = server->requestsTo(QLatin1String(path));
        ASSERT_FALSE(sent.isEmpty()) << path;
        EXPECT_EQ(bodyKeys(sent.first().body), keys) << path;
    }
    const Json verify = server->requestsTo("/auth/verifySms").first().body;
    EXPECT_EQ(verify["defaultStatus"], 1);
    EXPECT_EQ(verify["needReview"], true);
    EXPECT_EQ(server->requestsTo("/workbench/hospital/loginByAccount").first().body["loginType"],
              1);
    EXPECT_EQ(server->requestsTo("/auth/registerByPwd").first().body["channel"], "drisklab")
        << "whatever the tenant";
    EXPECT_EQ(server->requestsTo("/auth/queryMyPermission/9").first().body["version"], 51);
}

TEST_F(AuthApiTest, SmsCodeLogin) {
    const QString sent = runTask(authApi->sendSms(s().demoPhone, QString(), QString(), false));
    EXPECT_FALSE(sent.contains(s().smsCode)) << "the code never travels back";
    EXPECT_EQ(failureText(authApi->verifySms(s().demoPhone, QStringLiteral("000000"), 200, true,
                                             QString(), QString())),
              QStringLiteral("验证码错误"));
    const framework::VerifySmsResp reply =
        runTask(authApi->verifySms(s().demoPhone, s().smsCode, 200, true, QString(), QString()));
    EXPECT_EQ(reply.userId, server->database().demoAccountId());
    EXPECT_EQ(reply.phone, s().demoPhone);
}

TEST_F(AuthApiTest, DemoAccountsAndTheirRoutes) {
    struct Case {
        QString phone;
        QString password;
        qint64 status;
        qint64 type;
        bool seesPermissionPage;
    };
    const Case cases[] = {
        {s().demoPhone, s().demoPassword, 1, 200, false},
        {s().reviewPhone, s().reviewPassword, 0, 200, false},
        {s().adminPhone, s().adminPassword, 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phone.toStdString());
        const framework::VerifySmsResp reply =
            runTask(authApi->loginByPwd(c.phone, c.password, 200, true, QString(), QString()));
        EXPECT_EQ(reply.status, c.status);
        EXPECT_EQ(reply.userInfo.type, c.type);
        runTask(prefs->saveAuthToken(reply.token));
        const framework::UserPermissions permissions = runTask(authApi->queryMyPermission());
        EXPECT_EQ(permissions.pages.first(), QStringLiteral("dashboard"));
        EXPECT_EQ(permissions.pages.contains(QStringLiteral("permission")), c.seesPermissionPage);
        EXPECT_EQ(permissions.permissions.value(QStringLiteral("permission:edit"), false),
                  c.seesPermissionPage);
    }
    EXPECT_EQ(failureText(authApi->loginByPwd(s().demoPhone, QStringLiteral("wrong"), 200, true,
                                              QString(), QString())),
              QStringLiteral("账号或密码错误"));
}

TEST_F(AuthApiTest, StartUpDataAndAuthCheckFollowTheToken) {
    const framework::InitData anonymous = runTask(authApi->appInit());
    EXPECT_TRUE(anonymous.wechat.autologin);
    EXPECT_FALSE(anonymous.userInfo);
    EXPECT_TRUE(runTask(authApi->authCheck()).guide);

    login();
    const framework::InitData init = runTask(authApi->appInit());
    EXPECT_FALSE(init.wechat.autologin);
    EXPECT_EQ(init.wechat.userId, server->database().demoAccountId());
    ASSERT_TRUE(init.userInfo);
    const framework::AuthCheckResp check = runTask(authApi->authCheck());
    EXPECT_FALSE(check.guide);
    EXPECT_EQ(check.userId, server->database().demoAccountId());
}

TEST_F(AuthApiTest, PermissionPathEndsInTheLanguageType) {
    login();
    framework::Config::languageType = 2;
    EXPECT_THROW(runTask(authApi->queryMyPermission()), DriskDioException);
    EXPECT_EQ(server->requestsTo("/auth/queryMyPermission/2").size(), 1);
}

// Only a JSON true verifies; the text "true" and the number 1 do not.
TEST_F(AuthApiTest, VerifyPasswordOnlyTrueForJsonTrue) {
    login();
    const qint64 id = server->database().demoAccountId();
    EXPECT_TRUE(runTask(authApi->verifyPassword(id, s().demoPassword)));
    EXPECT_FALSE(runTask(authApi->verifyPassword(id, QStringLiteral("wrong"))));
    for (const QByteArray& data : {QByteArray(R"("true")"), QByteArray("1")}) {
        server->injectFault("/auth/verifyPassword",
                            {.body = R"({"code":200,"errorMsg":null,"data":)" + data + "}"});
        EXPECT_FALSE(runTask(authApi->verifyPassword(id, s().demoPassword))) << data.constData();
    }

    // The stand-in answers the clinic researcher's right password with the text "true".
    loginAs(s().clinicPhone, s().clinicPassword);
    const qint64 clinic = server->database().accountByPhone(s().clinicPhone)->id;
    EXPECT_FALSE(runTask(authApi->verifyPassword(clinic, s().clinicPassword)))
        << "the password it has just logged in with";
}

TEST_F(AuthApiTest, ProfileAndPasswordUpdates) {
    login();
    const qint64 id = server->database().demoAccountId();
    EXPECT_EQ(runTask(authApi->updateNickName(QStringLiteral("新昵称"))).nickName,
              QStringLiteral("新昵称"));

    const auto sheet = [&](const QString& oldPassword, const QString& password,
                           const QString& confirm) {
        return framework::json::dump(Json{{"oldPassword", oldPassword},
                                          {"password", password},
                                          {"confirmPassword", confirm},
                                          {"userId", id},
                                          {"nickName", "改名"},
                                          {"merchant", "demo"},
                                          {"status", 1},
                                          {"type", 0}});
    };
    EXPECT_EQ(
        failureText(authApi->updateUserInfo(sheet(
            QStringLiteral("wrong"), QStringLiteral("new123456"), QStringLiteral("new123456")))),
        QStringLiteral("原密码错误"));
    EXPECT_EQ(failureText(authApi->updateUserInfo(
                  sheet(s().demoPassword, QStringLiteral("new123456"), QStringLiteral("other")))),
              QStringLiteral("两次输入的密码不一致"));
    const framework::UserInfo updated = runTask(authApi->updateUserInfo(
        sheet(s().demoPassword, QStringLiteral("new123456"), QStringLiteral("new123456"))));
    EXPECT_EQ(updated.nickName, QStringLiteral("改名"));
    EXPECT_EQ(updated.type, 200) << "an account cannot make itself an administrator";
    EXPECT_NO_THROW(runTask(authApi->loginByPwd(s().demoPhone, QStringLiteral("new123456"), 200,
                                                true, QString(), QString())));
}

TEST_F(AuthApiTest, RefreshTokenIssuesATokenForTheAccount) {
    const qint64 id = server->database().demoAccountId();
    const QString token = runTask(authApi->refreshToken(id));
    EXPECT_EQ(server->database().accountForToken(token), id);
}

// A "data" of the wrong shape is a decoding failure, reported as a type error and rethrown.
TEST_F(AuthApiTest, AReplyOfAnotherShapeIsATypeError) {
    login();
    server->injectFault("/auth/queryUserStatus",
                        {.body = QByteArray(R"({"code":200,"errorMsg":null,"data":"one"})")});
    EXPECT_THROW(runTask(authApi->queryStatus(server->database().demoAccountId())),
                 framework::JsonTypeError);
    const QStringList logs = sentLogs();
    ASSERT_EQ(logs.size(), 1);
    EXPECT_TRUE(logs.first().startsWith(QStringLiteral("TypeError: ")))
        << logs.first().toStdString();
    EXPECT_TRUE(appStore->logs().contains(QStringLiteral("TypeError: ")));

    server->injectFault("/auth/queryUserStatus", {.body = QByteArray("[]")});
    EXPECT_THROW(runTask(authApi->queryStatus(server->database().demoAccountId())),
                 framework::JsonTypeError);
}

TEST_F(AuthApiTest, FailuresReachTheInAppLogOnlyInTheInternalEnvironment) {
    framework::Config::isInternal = false;
    failureText(authApi->verifySms(s().demoPhone, QStringLiteral("000000"), 200, true, QString(),
                                   QString()));
    EXPECT_FALSE(appStore->logs().contains(QStringLiteral("DioError Message")));
    framework::Config::isInternal = true;
    failureText(authApi->verifySms(s().demoPhone, QStringLiteral("000000"), 200, true, QString(),
                                   QString()));
    EXPECT_TRUE(appStore->logs().contains(
        QStringLiteral("DioError Message:\n 验证码错误 \n StackTrace:\n POST ")));
}

}  // namespace

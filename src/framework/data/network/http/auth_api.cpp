#include "framework/data/network/http/auth_api.h"

#include "framework/config/config.h"
#include "framework/core/clock.h"
#include "framework/data/network/endpoints.h"
#include "framework/data/network/refresh_signature.h"

namespace framework {

namespace {

constexpr std::chrono::milliseconds kRefreshTimeout{5000};

}  // namespace

QCoro::Task<QString> AuthApi::sendSms(QString phone, QString inviteCode, QString merchant,
                                      bool needRegister) {
    try {
        const Json body{{"appCode", Config::appCode},
                        {"phone", phone},
                        {"inviteCode", inviteCode},
                        {"merchant", merchant},
                        {"needRegister", needRegister}};
        const Json reply = co_await dioClient().post(Endpoints::sendSms(), body);
        co_return json::toString(dataOf(reply), "data");
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

QCoro::Task<VerifySmsResp> AuthApi::verifySms(QString phone, QString code, int userType,
                                              bool needReview, QString inviteCode,
                                              QString merchant) {
    try {
        const Json body{
            {"appCode", Config::appCode}, {"phone", phone},           {"code", code},
            {"userType", userType},       {"needReview", needReview}, {"defaultStatus", 1},
            {"inviteCode", inviteCode},   {"merchant", merchant}};
        const Json reply = co_await dioClient().post(Endpoints::verifySms(), body);
        co_return VerifySmsResp::fromJson(dataOf(reply));
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

QCoro::Task<VerifySmsResp> AuthApi::loginByPwd(QString phone, QString pwd, int userType,
                                               bool needReview, QString inviteCode,
                                               QString merchant) {
    try {
        const Json body{
            {"appCode", Config::appCode}, {"phone", phone},           {"pwd", pwd},
            {"userType", userType},       {"needReview", needReview}, {"inviteCode", inviteCode},
            {"merchant", merchant}};
        const Json reply = co_await dioClient().post(Endpoints::loginByPwd(), body);
        co_return VerifySmsResp::fromJson(dataOf(reply));
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

QCoro::Task<VerifySmsResp> AuthApi::loginByAccount(QString account, QString pwd, int userType,
                                                   bool needReview, QString inviteCode,
                                                   QString merchant) {
    try {
        const Json body{{"appCode", Config::appCode},
                        {"account", account},
                        {"pwd", pwd},
                        {"userType", userType},
                        {"needReview", needReview},
                        {"inviteCode", inviteCode},
                        {"merchant", merchant},
                        {"loginType", 1}};
        const Json reply = co_await dioClient().post(Endpoints::loginByAccount(), body);
        co_return VerifySmsResp::fromJson(dataOf(reply));
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

QCoro::Task<VerifySmsResp> AuthApi::registerByPwd(QString phone, QString pwd, int userType,
                                                  bool needReview, QString merchant,
                                                  QString nickName, int age, int gender,
                                                  QString workUnit, int productLine) {
    try {
        const Json body{
            {"appCode", Config::appCode}, {"phone", phone},           {"pwd", pwd},
            {"userType", userType},       {"needReview", needReview}, {"merchant", merchant},
            {"channel", "drisklab"},      {"nickName", nickName},     {"age", age},
            {"gender", gender},           {"workUnit", workUnit},     {"productLine", productLine}};
        const Json reply = co_await dioClient().post(Endpoints::registerByPwd(), body);
        co_return VerifySmsResp::fromJson(dataOf(reply));
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

QCoro::Task<bool> AuthApi::verifyPassword(qint64 userId, QString password) {
    try {
        const Json body{{"userId", userId}, {"password", password}};
        const Json reply = co_await dioClient().post(Endpoints::verifyPassword(), body);
        const Json& data = dataOf(reply);
        co_return data.is_boolean() && data.get<bool>();
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

QCoro::Task<qint64> AuthApi::queryStatus(qint64 userId) {
    try {
        const Json body{{"appCode", Config::appCode}, {"userId", userId}};
        const Json reply = co_await dioClient().post(Endpoints::queryUserStatus(), body);
        co_return json::toInt(dataOf(reply), "data");
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

QCoro::Task<UserPermissions> AuthApi::queryMyPermission() {
    try {
        const Json body{{"appCode", Config::appCode},
                        {"version", Config::versionCode},
                        {"product", Config::productLine}};
        const QString url = Endpoints::queryMyPermission() + QLatin1Char('/') +
                            QString::number(Config::languageType);
        const Json reply = co_await dioClient().post(url, body);
        co_return UserPermissions::fromJson(dataOf(reply));
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

QCoro::Task<InitData> AuthApi::appInit() {
    try {
        const Json reply = co_await dioClient().get(Endpoints::appInit());
        co_return InitData::fromJson(dataOf(reply));
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

QCoro::Task<AuthCheckResp> AuthApi::authCheck() {
    try {
        const AuthCheckReq request{Config::appCode, QString(), QString(), QString()};
        const Json reply = co_await dioClient().post(Endpoints::checkAuth(), request.toJson());
        co_return AuthCheckResp::fromJson(dataOf(reply));
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

QCoro::Task<UserInfo> AuthApi::updateNickName(QString nickName) {
    try {
        const Json body{{"nickName", nickName}};
        const Json reply = co_await dioClient().post(Endpoints::updateNickName(), body);
        co_return UserInfo::fromJson(dataOf(reply));
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

QCoro::Task<UserInfo> AuthApi::updateUserInfo(QString json) {
    try {
        const Json reply = co_await dioClient().post(AdminEndpoints::updateUserInfo(), json);
        co_return UserInfo::fromJson(dataOf(reply));
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

QCoro::Task<QString> AuthApi::refreshToken(qint64 userId) {
    try {
        const qint64 timestamp = Clock::nowMs();
        const Json body{
            {"appCode", Config::appCode},
            {"userId", userId},
            {"timestamp", timestamp},
            {"sign", refreshSignature(Config::appCode, userId, timestamp, refreshSignatureText())}};
        Options options;
        options.sendTimeout = kRefreshTimeout;
        options.receiveTimeout = kRefreshTimeout;
        const Json reply =
            co_await dioClient().post(Endpoints::refreshToken(), body, std::move(options));
        co_return json::toString(dataOf(reply), "data");
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

}  // namespace framework

#include "framework/data/auth_repository.h"

#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/core/json/json.h"
#include "framework/data/network/http/auth_api.h"
#include "framework/data/network/network_module.h"

namespace framework {

AuthRepository::AuthRepository(std::shared_ptr<AuthApi> api,
                               std::shared_ptr<SharedPreferenceHelper> prefs)
    : _api(std::move(api)), _prefs(std::move(prefs)) {}

QCoro::Task<bool> AuthRepository::saveIsLoggedIn(bool value) {
    co_return co_await _prefs->saveIsLoggedIn(value);
}
QCoro::Task<bool> AuthRepository::saveIsAuth(bool value) {
    co_return co_await _prefs->saveIsAuth(value);
}
QCoro::Task<bool> AuthRepository::saveUserId(qint64 userId) {
    co_return co_await _prefs->saveUserId(userId);
}
QCoro::Task<bool> AuthRepository::saveAuthToken(QString token) {
    // A new token after a refused refresh belongs to a new login, which may be refreshed again.
    if (!token.isEmpty()) NetworkModule::resumeTokenRefresh();
    co_return co_await _prefs->saveAuthToken(std::move(token));
}
QCoro::Task<bool> AuthRepository::saveUserType(qint64 userType) {
    co_return co_await _prefs->saveUserType(userType);
}
QCoro::Task<bool> AuthRepository::saveMerchant(QString merchant) {
    co_return co_await _prefs->saveMerchant(std::move(merchant));
}
QCoro::Task<bool> AuthRepository::saveChannel(QString channel) {
    co_return co_await _prefs->saveChannel(std::move(channel));
}
QCoro::Task<bool> AuthRepository::saveUserInfo(UserInfo info) {
    co_return co_await _prefs->setUserInfo(json::dump(info.toJson()));
}
QCoro::Task<bool> AuthRepository::addUserInfo(UserInfo info) {
    co_return co_await _prefs->addUserInfo(std::move(info));
}

bool AuthRepository::isExpertType(qint64 userType) {
    switch (userType) {
        case 0:
        case 100:
        case 200:
        case 210:
        case 500:
        case 1000:
            return true;
        default:
            return false;
    }
}

QCoro::Task<bool> AuthRepository::saveExpertLogged(qint64 userType, QString token) {
    if (!isExpertType(userType)) co_return false;
    // Both started before any wait, in this order: the repository may be gone by the time the
    // keyring answers, and nothing of it is touched after that.
    QCoro::Task<bool> tokenWrite = _prefs->saveExpertToken(std::move(token));
    QCoro::Task<bool> flagWrite = _prefs->saveExpertLoginStatus();
    co_await std::move(tokenWrite);
    co_return co_await std::move(flagWrite);
}

QCoro::Task<bool> AuthRepository::isLoggedIn() { co_return co_await _prefs->isLoggedIn(); }
QCoro::Task<bool> AuthRepository::isAuth() { co_return co_await _prefs->isAuth(); }
QCoro::Task<qint64> AuthRepository::getUserId() { co_return co_await _prefs->userId(); }
QCoro::Task<qint64> AuthRepository::getProductLine() { co_return co_await _prefs->productLine(); }

SharedPreferenceHelper::UserList AuthRepository::getUserInfoList() const {
    return _prefs->getUserList();
}

bool AuthRepository::initSelectedLanguage() const {
    return _prefs->initSelectedLanguage().value_or(false);
}

QCoro::Task<bool> AuthRepository::logout() {
    // Started in this order; logout reports only once all of them are done.
    QCoro::Task<bool> writes[] = {
        _prefs->saveAuthToken(QString()), _prefs->saveUserId(-1),
        _prefs->saveIsLoggedIn(false),    _prefs->saveIsAuth(false),
        _prefs->removeAppCode(),          _prefs->removeMerchant(),
        _prefs->removeDeviceInfoList(),   _prefs->removeProjectSimple(),
        _prefs->removeUserInfo(),
    };
    bool all = true;
    for (auto& write : writes) all = co_await std::move(write) && all;
    co_return all;
}

QCoro::Task<QString> AuthRepository::sendSms(QString phone, QString inviteCode, QString merchant,
                                             bool needRegister) {
    co_return co_await _api->sendSms(std::move(phone), std::move(inviteCode), std::move(merchant),
                                     needRegister);
}

QCoro::Task<VerifySmsResp> AuthRepository::verifySms(QString phone, QString code, int userType,
                                                     bool needReview, QString inviteCode,
                                                     QString merchant) {
    co_return co_await _api->verifySms(std::move(phone), std::move(code), userType, needReview,
                                       std::move(inviteCode), std::move(merchant));
}

QCoro::Task<VerifySmsResp> AuthRepository::loginByPwd(QString phone, QString password, int userType,
                                                      bool needReview, QString inviteCode,
                                                      QString merchant) {
    co_return co_await _api->loginByPwd(std::move(phone), std::move(password), userType, needReview,
                                        std::move(inviteCode), std::move(merchant));
}

QCoro::Task<VerifySmsResp> AuthRepository::loginByAccount(QString account, QString password,
                                                          int userType, bool needReview,
                                                          QString inviteCode, QString merchant) {
    co_return co_await _api->loginByAccount(std::move(account), std::move(password), userType,
                                            needReview, std::move(inviteCode), std::move(merchant));
}

QCoro::Task<VerifySmsResp> AuthRepository::registerByPwd(QString phone, QString password,
                                                         int userType, bool needReview,
                                                         QString merchant, QString nickName,
                                                         int age, int gender, QString workUnit,
                                                         int productLine) {
    co_return co_await _api->registerByPwd(std::move(phone), std::move(password), userType,
                                           needReview, std::move(merchant), std::move(nickName),
                                           age, gender, std::move(workUnit), productLine);
}

QCoro::Task<UserInfo> AuthRepository::updateNickName(QString nickName) {
    co_return co_await _api->updateNickName(std::move(nickName));
}

QCoro::Task<UserPermissions> AuthRepository::queryMyPermission() {
    co_return co_await _api->queryMyPermission();
}

QCoro::Task<AuthCheckResp> AuthRepository::authCheck() { co_return co_await _api->authCheck(); }

QCoro::Task<InitData> AuthRepository::appInit(QString route) {
    try {
        co_return co_await _api->appInit();
    } catch (const std::exception&) {
        Application::emit(EventType::routerGo, route);
        throw;
    }
}

QCoro::Task<QString> AuthRepository::refreshToken(qint64 userId) {
    try {
        co_return co_await _api->refreshToken(userId);
    } catch (const std::exception&) {
        Application::emit(EventType::routerGo, QStringLiteral("/login"));
        throw;
    }
}

}  // namespace framework

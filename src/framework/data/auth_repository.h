#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>

#include "framework/data/sharedpref/shared_preference_helper.h"
#include "framework/models/auth/auth_check.h"
#include "framework/models/auth/init_data.h"
#include "framework/models/auth/verify_sms_resp.h"
#include "framework/models/user/user_info.h"
#include "framework/models/user/user_permissions.h"

namespace framework {

class AuthApi;

// Where the login session meets the server and the preferences; holds no state of its own.
// Preference writes answer whether the value was written; server operations let the API's
// error through unchanged (the API has reported it already).
class AuthRepository {
public:
    AuthRepository(std::shared_ptr<AuthApi> api, std::shared_ptr<SharedPreferenceHelper> prefs);

    QCoro::Task<bool> saveIsLoggedIn(bool value);
    QCoro::Task<bool> saveIsAuth(bool value);
    QCoro::Task<bool> saveUserId(qint64 userId);
    // A non-empty token lets the HTTP layer refresh again after a refused refresh.
    QCoro::Task<bool> saveAuthToken(QString token);
    QCoro::Task<bool> saveUserType(qint64 userType);
    QCoro::Task<bool> saveMerchant(QString merchant);
    QCoro::Task<bool> saveChannel(QString channel);
    // "userInfo" becomes the record's JSON text.
    QCoro::Task<bool> saveUserInfo(UserInfo info);
    // Into the stored accounts under "<merchant>-<phone>"; false (nothing stored) when the
    // record lacks either.
    QCoro::Task<bool> addUserInfo(UserInfo info);
    // For an expert account type (0, 100, 200, 210, 500, 1000): the token under "expertToken",
    // then the expert flag, both started at once, answering the second write once both are
    // done; any other type stores nothing: false.
    QCoro::Task<bool> saveExpertLogged(qint64 userType, QString token);
    static bool isExpertType(qint64 userType);

    QCoro::Task<bool> isLoggedIn();
    QCoro::Task<bool> isAuth();
    QCoro::Task<qint64> getUserId();
    QCoro::Task<qint64> getProductLine();
    SharedPreferenceHelper::UserList getUserInfoList() const;
    // Whether an edition was chosen on this installation.
    bool initSelectedLanguage() const;

    // Ends the stored session: empty token, user id -1, not logged in, not admitted; removes
    // "appCode", "merchant", "deviceInfoListTemp", "projectSimple" and "userInfo". Completes
    // once every write is done, true when all of them succeeded.
    QCoro::Task<bool> logout();

    QCoro::Task<QString> sendSms(QString phone, QString inviteCode, QString merchant,
                                 bool needRegister);
    QCoro::Task<VerifySmsResp> verifySms(QString phone, QString code, int userType, bool needReview,
                                         QString inviteCode, QString merchant);
    QCoro::Task<VerifySmsResp> loginByPwd(QString phone, QString password, int userType,
                                          bool needReview, QString inviteCode, QString merchant);
    QCoro::Task<VerifySmsResp> loginByAccount(QString account, QString password, int userType,
                                              bool needReview, QString inviteCode,
                                              QString merchant);
    QCoro::Task<VerifySmsResp> registerByPwd(QString phone, QString password, int userType,
                                             bool needReview, QString merchant, QString nickName,
                                             int age, int gender, QString workUnit,
                                             int productLine);
    QCoro::Task<UserInfo> updateNickName(QString nickName);
    QCoro::Task<UserPermissions> queryMyPermission();
    QCoro::Task<AuthCheckResp> authCheck();
    // On failure routes to `route` (emits "routerGo"), then rethrows.
    QCoro::Task<InitData> appInit(QString route);
    // On failure routes to "/login", then rethrows: a session that cannot be renewed is over.
    QCoro::Task<QString> refreshToken(qint64 userId);

private:
    std::shared_ptr<AuthApi> _api;
    std::shared_ptr<SharedPreferenceHelper> _prefs;
};

}  // namespace framework

#pragma once

#include <QCoroTask>
#include <QString>

#include "framework/data/network/http/base_api.h"
#include "framework/models/auth/auth_check.h"
#include "framework/models/auth/init_data.h"
#include "framework/models/auth/verify_sms_resp.h"
#include "framework/models/user/user_info.h"
#include "framework/models/user/user_permissions.h"

namespace framework {

// The account REST client: SMS code and logins, registration, token refresh, password check,
// status, permissions, start-up data, the automatic login check and profile updates. The user
// type and review flag travel as the caller gives them; the backend decides what they grant.
class AuthApi : public BaseAPI {
public:
    using BaseAPI::BaseAPI;

    // The reply's text (shown to the user).
    QCoro::Task<QString> sendSms(QString phone, QString inviteCode, QString merchant,
                                 bool needRegister);
    QCoro::Task<VerifySmsResp> verifySms(QString phone, QString code, int userType, bool needReview,
                                         QString inviteCode, QString merchant);
    QCoro::Task<VerifySmsResp> loginByPwd(QString phone, QString pwd, int userType, bool needReview,
                                          QString inviteCode, QString merchant);
    QCoro::Task<VerifySmsResp> loginByAccount(QString account, QString pwd, int userType,
                                              bool needReview, QString inviteCode,
                                              QString merchant);
    QCoro::Task<VerifySmsResp> registerByPwd(QString phone, QString pwd, int userType,
                                             bool needReview, QString merchant, QString nickName,
                                             int age, int gender, QString workUnit,
                                             int productLine);
    // True only for a JSON true.
    QCoro::Task<bool> verifyPassword(qint64 userId, QString password);
    QCoro::Task<qint64> queryStatus(qint64 userId);
    // For the current edition (Config.languageType).
    QCoro::Task<UserPermissions> queryMyPermission();
    QCoro::Task<InitData> appInit();
    QCoro::Task<AuthCheckResp> authCheck();
    QCoro::Task<UserInfo> updateNickName(QString nickName);
    // `json` is sent as it is.
    QCoro::Task<UserInfo> updateUserInfo(QString json);
    // A new session token for the account, signed with the shared refresh text; 5 s limits.
    QCoro::Task<QString> refreshToken(qint64 userId);
};

}  // namespace framework

#pragma once

#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>
#include <optional>

#include "framework/data/sharedpref/preference_store.h"
#include "framework/models/user/user_info.h"

namespace framework {

// Typed access to the stored preferences and the session's credentials. Asynchronous operations
// answer whether a write reached its store; reads of absent keys give the key's default. The
// asynchronous reads of credentials wait until the stored ones are loaded; getUserList() gives
// only what is loaded so far.
class SharedPreferenceHelper {
public:
    // Stored accounts by account key (tenant code, "-", phone number), in stored order.
    using UserList = QList<QPair<QString, UserInfo>>;

    explicit SharedPreferenceHelper(std::shared_ptr<PreferenceStore> store);

    // What isInternal / isInternalDemo answer when no choice is stored.
    bool internalDefault = false;
    bool internalDemoDefault = false;

    QCoro::Task<std::optional<QString>> authToken();
    // Nothing removes the token.
    QCoro::Task<bool> saveAuthToken(std::optional<QString> token);
    QCoro::Task<qint64> userId();
    QCoro::Task<bool> saveUserId(qint64 userId);
    QCoro::Task<bool> isLoggedIn();
    QCoro::Task<bool> saveIsLoggedIn(bool value);
    QCoro::Task<bool> isAuth();
    QCoro::Task<bool> saveIsAuth(bool value);

    // `json` is the JSON text of a UserInfo.
    QCoro::Task<bool> setUserInfo(QString json);
    QCoro::Task<bool> removeUserInfo();
    QCoro::Task<bool> removeMerchant();
    QCoro::Task<bool> removeAppCode();
    QCoro::Task<bool> removeProjectSimple();
    QCoro::Task<bool> removeDeviceInfoList();

    // Adds or replaces the account under its key; false (nothing stored) without a tenant code
    // or phone number.
    QCoro::Task<bool> addUserInfo(UserInfo info);
    UserList getUserList() const;

    QCoro::Task<bool> saveMerchant(QString merchant);
    QCoro::Task<bool> saveChannel(QString channel);
    QCoro::Task<bool> saveUserType(qint64 userType);
    QCoro::Task<bool> saveExpertToken(std::optional<QString> token);
    QCoro::Task<bool> saveExpertLoginStatus();

    QCoro::Task<qint64> productLine();
    QCoro::Task<qint64> defGroup();
    QCoro::Task<qint64> defProj();
    QCoro::Task<qint64> defScholarProject();
    QCoro::Task<bool> saveDefGroup(qint64 id);
    QCoro::Task<bool> saveDefProj(qint64 id);
    QCoro::Task<bool> saveDefScholarProject(qint64 id);

    QCoro::Task<bool> isInternal();
    QCoro::Task<bool> isInternalDemo();
    QCoro::Task<bool> saveIsInternal(bool value);
    QCoro::Task<bool> saveIsInternalDemo(bool value);

    bool isDarkMode() const;
    std::optional<QString> languageCode() const;
    std::optional<QString> languageLocale() const;
    // Writes the locale, then the code; answers the second write.
    QCoro::Task<bool> changeLanguage(QString locale, QString code);
    std::optional<bool> initSelectedLanguage() const;
    QCoro::Task<bool> setInitSelectedLanguage();

    // Raw access under keys the caller builds.
    QCoro::Task<std::optional<QString>> getStorageSync(QString key);
    QCoro::Task<bool> setStorageSync(QString key, QString value);
    QCoro::Task<bool> setStorageBool(QString key, bool value);
    QCoro::Task<bool> isTrue(QString key);
    QCoro::Task<bool> removeStorage(QString key);

private:
    QCoro::Task<bool> saveOptionalText(QString key, std::optional<QString> value);

    std::shared_ptr<PreferenceStore> _store;
};

}  // namespace framework

#include "framework/data/sharedpref/shared_preference_helper.h"

#include <QLoggingCategory>

#include "framework/core/json/json.h"
#include "framework/core/phone_masking.h"
#include "framework/data/sharedpref/preferences.h"

Q_LOGGING_CATEGORY(lcSharedPrefs, "framework.prefs.helper")

namespace framework {

SharedPreferenceHelper::SharedPreferenceHelper(std::shared_ptr<PreferenceStore> store)
    : _store(std::move(store)) {}

QCoro::Task<bool> SharedPreferenceHelper::saveOptionalText(QString key,
                                                           std::optional<QString> value) {
    if (!value) co_return co_await _store->remove(std::move(key));
    co_return co_await _store->setString(std::move(key), *value);
}

QCoro::Task<std::optional<QString>> SharedPreferenceHelper::authToken() {
    co_await _store->credentialsLoaded();
    co_return _store->getString(Preferences::auth_token());
}
QCoro::Task<bool> SharedPreferenceHelper::saveAuthToken(std::optional<QString> token) {
    co_return co_await saveOptionalText(Preferences::auth_token(), std::move(token));
}
QCoro::Task<qint64> SharedPreferenceHelper::userId() {
    co_return _store->getInt(Preferences::user_id()).value_or(-1);
}
QCoro::Task<bool> SharedPreferenceHelper::saveUserId(qint64 userId) {
    co_return co_await _store->setInt(Preferences::user_id(), userId);
}
QCoro::Task<bool> SharedPreferenceHelper::isLoggedIn() {
    co_return _store->getBool(Preferences::is_logged_in()).value_or(false);
}
QCoro::Task<bool> SharedPreferenceHelper::saveIsLoggedIn(bool value) {
    co_return co_await _store->setBool(Preferences::is_logged_in(), value);
}
QCoro::Task<bool> SharedPreferenceHelper::isAuth() {
    co_return _store->getBool(Preferences::is_auth()).value_or(false);
}
QCoro::Task<bool> SharedPreferenceHelper::saveIsAuth(bool value) {
    co_return co_await _store->setBool(Preferences::is_auth(), value);
}

QCoro::Task<bool> SharedPreferenceHelper::setUserInfo(QString json) {
    co_return co_await _store->setString(Preferences::user_info(), std::move(json));
}
QCoro::Task<bool> SharedPreferenceHelper::removeUserInfo() {
    co_return co_await _store->remove(Preferences::user_info());
}
QCoro::Task<bool> SharedPreferenceHelper::removeMerchant() {
    co_return co_await _store->remove(Preferences::merchant());
}
QCoro::Task<bool> SharedPreferenceHelper::removeAppCode() {
    co_return co_await _store->remove(Preferences::app_code());
}
QCoro::Task<bool> SharedPreferenceHelper::removeProjectSimple() {
    co_return co_await _store->remove(Preferences::project_simple());
}
QCoro::Task<bool> SharedPreferenceHelper::removeDeviceInfoList() {
    co_return co_await _store->remove(Preferences::device_info_list_temp());
}

QCoro::Task<bool> SharedPreferenceHelper::addUserInfo(UserInfo info) {
    if (!info.merchant || !info.phoneNumber) co_return false;
    // The stored list must be known before one entry of it is replaced.
    co_await _store->credentialsLoaded();
    // Start from the stored object itself, so entries this build cannot decode are kept.
    Json all = Json::object();
    if (const auto text = _store->getString(Preferences::user_list())) {
        if (auto parsed = json::tryParse(text->toUtf8()); parsed && parsed->is_object()) {
            all = std::move(*parsed);
        } else {
            qCWarning(lcSharedPrefs) << "stored account list is not a JSON object; it is replaced";
        }
    }
    all[(*info.merchant + QLatin1Char('-') + *info.phoneNumber).toStdString()] = info.toJson();
    co_return co_await _store->setString(Preferences::user_list(), json::dump(all));
}

SharedPreferenceHelper::UserList SharedPreferenceHelper::getUserList() const {
    UserList list;
    const auto text = _store->getString(Preferences::user_list());
    if (!text) return list;
    const auto parsed = json::tryParse(text->toUtf8());
    if (!parsed || !parsed->is_object()) {
        qCWarning(lcSharedPrefs) << "转换用户列表发生错误: the stored list is not a JSON object";
        return list;
    }
    for (auto it = parsed->begin(); it != parsed->end(); ++it) {
        try {
            list.append({framework::json::utf8Text(it.key()), UserInfo::fromJson(it.value())});
        } catch (const std::exception& e) {
            // Only the key is named, its phone number masked: the entry holds the account's
            // token.
            qCWarning(lcSharedPrefs).noquote()
                << QStringLiteral("转换用户列表发生错误: entry %1 skipped: %2")
                       .arg(maskPhoneNumbers(framework::json::utf8Text(it.key())),
                            maskPhoneNumbers(QString::fromUtf8(e.what())));
        }
    }
    return list;
}

QCoro::Task<bool> SharedPreferenceHelper::saveMerchant(QString merchant) {
    co_return co_await _store->setString(Preferences::merchant(), std::move(merchant));
}
QCoro::Task<bool> SharedPreferenceHelper::saveChannel(QString channel) {
    co_return co_await _store->setString(Preferences::channel(), std::move(channel));
}
QCoro::Task<bool> SharedPreferenceHelper::saveUserType(qint64 userType) {
    co_return co_await _store->setInt(Preferences::user_type(), userType);
}
QCoro::Task<bool> SharedPreferenceHelper::saveExpertToken(std::optional<QString> token) {
    co_return co_await saveOptionalText(Preferences::expert_token(), std::move(token));
}
QCoro::Task<bool> SharedPreferenceHelper::saveExpertLoginStatus() {
    co_return co_await _store->setBool(Preferences::is_expert(), true);
}

QCoro::Task<qint64> SharedPreferenceHelper::productLine() {
    co_return _store->getInt(Preferences::product_line()).value_or(1);
}
QCoro::Task<qint64> SharedPreferenceHelper::defGroup() {
    co_return _store->getInt(Preferences::def_group()).value_or(-1);
}
QCoro::Task<qint64> SharedPreferenceHelper::defProj() {
    co_return _store->getInt(Preferences::def_proj()).value_or(-1);
}
QCoro::Task<qint64> SharedPreferenceHelper::defScholarProject() {
    co_return _store->getInt(Preferences::def_scholar_project()).value_or(-1);
}
QCoro::Task<bool> SharedPreferenceHelper::saveDefGroup(qint64 id) {
    co_return co_await _store->setInt(Preferences::def_group(), id);
}
QCoro::Task<bool> SharedPreferenceHelper::saveDefProj(qint64 id) {
    co_return co_await _store->setInt(Preferences::def_proj(), id);
}
QCoro::Task<bool> SharedPreferenceHelper::saveDefScholarProject(qint64 id) {
    co_return co_await _store->setInt(Preferences::def_scholar_project(), id);
}

QCoro::Task<bool> SharedPreferenceHelper::isInternal() {
    co_return _store->getBool(Preferences::is_internal).value_or(internalDefault);
}
QCoro::Task<bool> SharedPreferenceHelper::isInternalDemo() {
    co_return _store->getBool(Preferences::is_internal_demo).value_or(internalDemoDefault);
}
QCoro::Task<bool> SharedPreferenceHelper::saveIsInternal(bool value) {
    co_return co_await _store->setBool(Preferences::is_internal, value);
}
QCoro::Task<bool> SharedPreferenceHelper::saveIsInternalDemo(bool value) {
    co_return co_await _store->setBool(Preferences::is_internal_demo, value);
}

bool SharedPreferenceHelper::isDarkMode() const {
    return _store->getBool(Preferences::is_dark_mode).value_or(false);
}
std::optional<QString> SharedPreferenceHelper::languageCode() const {
    return _store->getString(Preferences::language_code);
}
std::optional<QString> SharedPreferenceHelper::languageLocale() const {
    return _store->getString(Preferences::language_locale);
}
QCoro::Task<bool> SharedPreferenceHelper::changeLanguage(QString locale, QString code) {
    co_await _store->setString(Preferences::language_locale, std::move(locale));
    co_return co_await _store->setString(Preferences::language_code, std::move(code));
}
std::optional<bool> SharedPreferenceHelper::initSelectedLanguage() const {
    return _store->getBool(Preferences::init_selected_language);
}
QCoro::Task<bool> SharedPreferenceHelper::setInitSelectedLanguage() {
    co_return co_await _store->setBool(Preferences::init_selected_language, true);
}

QCoro::Task<std::optional<QString>> SharedPreferenceHelper::getStorageSync(QString key) {
    co_await _store->credentialsLoaded();
    co_return _store->getString(key);
}
QCoro::Task<bool> SharedPreferenceHelper::setStorageSync(QString key, QString value) {
    co_return co_await _store->setString(std::move(key), std::move(value));
}
QCoro::Task<bool> SharedPreferenceHelper::setStorageBool(QString key, bool value) {
    co_return co_await _store->setBool(std::move(key), value);
}
QCoro::Task<bool> SharedPreferenceHelper::isTrue(QString key) {
    co_return _store->getBool(key).value_or(false);
}
QCoro::Task<bool> SharedPreferenceHelper::removeStorage(QString key) {
    co_return co_await _store->remove(std::move(key));
}

}  // namespace framework

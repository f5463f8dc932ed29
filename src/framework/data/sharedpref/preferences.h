#pragma once

#include <QString>
#include <QStringList>

namespace framework {

// Names of the stored preferences. Keys bound to an account or a session carry the prefix of the
// environment the app runs against ("dev_", "external_" or "internal_"), decided anew from
// Config on every call, so each environment keeps its own token, user id and tenant.
class Preferences {
public:
    static QString auth_token() { return _key(QStringLiteral("authToken")); }
    static QString user_id() { return _key(QStringLiteral("userId")); }
    static QString user_info() { return _key(QStringLiteral("userInfo")); }
    static QString user_list() { return _key(QStringLiteral("userList")); }
    static QString merchant() { return _key(QStringLiteral("merchant")); }
    static QString channel() { return _key(QStringLiteral("channel")); }
    static QString app_code() { return _key(QStringLiteral("appCode")); }
    static QString user_type() { return _key(QStringLiteral("userType")); }
    static QString is_auth() { return _key(QStringLiteral("isAuth")); }
    static QString is_logged_in() { return _key(QStringLiteral("isLoggedIn")); }
    static QString is_expert() { return _key(QStringLiteral("isExpert")); }
    static QString expert_token() { return _key(QStringLiteral("expertToken")); }
    static QString product_line() { return _key(QStringLiteral("productLine")); }
    static QString project_simple() { return _key(QStringLiteral("projectSimple")); }
    static QString device_info_list_temp() { return _key(QStringLiteral("deviceInfoListTemp")); }
    static QString def_group() { return _key(QStringLiteral("defGroup")); }
    static QString def_proj() { return _key(QStringLiteral("defProj")); }
    static QString def_scholar_project() { return _key(QStringLiteral("defScholarProject")); }
    static QString chat_cache() { return _key(QStringLiteral("chatCache")); }
    static QString harness_install_state() { return _key(QStringLiteral("harnessInstallStateV1")); }
    static QString quintarel_user_level() { return _key(QStringLiteral("quintarelUserLevelV1")); }
    static QString quintarel_onboarding_completed() {
        return _key(QStringLiteral("quintarelOnboardingCompletedV1"));
    }
    // `versionCode` is the lower-cased edition code ("res").
    static QString user_mode_context(const QString& versionCode) {
        return _key(QStringLiteral("userModeContext_") + versionCode);
    }
    static QString user_mode_active(const QString& versionCode) {
        return _key(QStringLiteral("userModeActive_") + versionCode);
    }
    static QString murnPluginHub(const QString& agentId) {
        return _key(QStringLiteral("murnPluginHub_") + agentId);
    }
    static QString murnPluginAgents(const QString& a, const QString& b) {
        return _key(QStringLiteral("murnPluginAgents_") + a + QLatin1Char('_') + b);
    }

    // Machine keys, shared by every environment.
    static inline const QString is_internal = QStringLiteral("is_internal");
    static inline const QString is_internal_demo = QStringLiteral("is_internal_demo");
    static inline const QString language_code = QStringLiteral("language_code");
    static inline const QString language_locale = QStringLiteral("language_locale");
    static inline const QString init_selected_language = QStringLiteral("init_selected_language");
    static inline const QString is_dark_mode = QStringLiteral("is_dark_mode");

    // The credential keys (token, expert token, account records) of every environment: the
    // preference store keeps these in the secure credential store.
    static QStringList credentialKeys();

private:
    static QString _key(const QString& name);
    static QString prefix();
};

}  // namespace framework

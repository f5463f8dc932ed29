#include "client/data/services/user_mode_persistence.h"

#include <QLoggingCategory>

#include "framework/core/clock.h"
#include "framework/core/errors.h"
#include "framework/data/sharedpref/preferences.h"
#include "framework/data/sharedpref/shared_preference_helper.h"
#include "framework/platform/service_locator.h"
#include "framework/stores/language_store.h"

Q_LOGGING_CATEGORY(lcUserMode, "client.mode")

namespace client {

namespace {

const QString kLegacyActiveKey = QStringLiteral("subject_mode_active");
const QString kLegacySubjectKey = QStringLiteral("subject_mode_subject_json");
const QString kSubjectEntryRoute = QStringLiteral("/subject/detail");

std::shared_ptr<framework::SharedPreferenceHelper> userModePrefs() {
    return framework::getIt().get<framework::SharedPreferenceHelper>();
}

void requireWritten(bool written, const QString& key) {
    if (!written) throw framework::IoError(QStringLiteral("user mode not stored: ") + key);
}

VersionedUserModeContext subjectContext(std::optional<QString> payloadJson, qint64 userId) {
    return {.versionCode = UserModePersistence::currentVersionCode(),
            .modeName = QStringLiteral("subject"),
            .isActive = true,
            .payloadJson = std::move(payloadJson),
            .entryRoute = kSubjectEntryRoute,
            .updatedAt = framework::Clock::nowMs(),
            .userId = userId};
}

}  // namespace

QString UserModePersistence::currentVersionCode() {
    auto& locator = framework::getIt();
    QString code;
    if (locator.isRegistered<framework::LanguageStore>()) {
        code = locator.get<framework::LanguageStore>()->code();
    }
    return (code.isEmpty() ? QStringLiteral("zh") : code).toLower();
}

QString UserModePersistence::_activeKey(std::optional<QString> versionCode) {
    return framework::Preferences::user_mode_active(versionCode ? versionCode->toLower()
                                                                : currentVersionCode());
}

QString UserModePersistence::_contextKey(const QString& versionCode) {
    return framework::Preferences::user_mode_context(versionCode.toLower());
}

QCoro::Task<bool> UserModePersistence::isActive(std::optional<QString> versionCode) {
    co_return co_await userModePrefs()->isTrue(_activeKey(std::move(versionCode)));
}

QCoro::Task<> UserModePersistence::activatePayload(std::optional<QString> payloadJson,
                                                   qint64 userId) {
    if (!payloadJson) co_return;
    if (userId <= 0) {
        qCWarning(lcUserMode) << "user mode not entered: no account is signed in";
        co_return;
    }
    co_await saveContext(subjectContext(std::move(payloadJson), userId));
}

QCoro::Task<> UserModePersistence::saveContext(VersionedUserModeContext context) {
    const QString version = context.versionCode.toLower();
    auto prefs = userModePrefs();
    const QString activeKey = _activeKey(version);
    requireWritten(co_await prefs->setStorageBool(activeKey, context.isActive), activeKey);
    const QString contextKey = _contextKey(version);
    requireWritten(
        co_await prefs->setStorageSync(contextKey, framework::json::dump(context.toJson())),
        contextKey);
}

QCoro::Task<std::optional<VersionedUserModeContext>> UserModePersistence::loadContext(
    QString versionCode, qint64 userId) {
    if (!co_await isActive(versionCode)) co_return std::nullopt;
    const std::optional<QString> saved =
        co_await userModePrefs()->getStorageSync(_contextKey(versionCode));
    if (!saved || saved->isEmpty()) co_return std::nullopt;
    VersionedUserModeContext context;
    try {
        context = VersionedUserModeContext::fromJson(framework::json::parse(*saved));
    } catch (const std::exception& error) {
        qCWarning(lcUserMode) << "saved user mode ignored:" << error.what();
        co_return std::nullopt;
    }
    // Another account's subject session stays closed to this one.
    if (userId <= 0 || context.userId != userId) co_return std::nullopt;
    co_return context;
}

QCoro::Task<std::optional<VersionedUserModeContext>> UserModePersistence::restoreCurrentVersion(
    qint64 userId) {
    if (auto context = co_await loadContext(currentVersionCode(), userId)) co_return context;
    co_return co_await _migrateLegacyContextIfNeeded(userId);
}

QCoro::Task<std::optional<VersionedUserModeContext>>
UserModePersistence::_migrateLegacyContextIfNeeded(qint64 userId) {
    auto prefs = userModePrefs();
    if (userId <= 0 || !co_await prefs->isTrue(kLegacyActiveKey)) co_return std::nullopt;
    const std::optional<QString> legacy = co_await prefs->getStorageSync(kLegacySubjectKey);
    if (!legacy || legacy->isEmpty()) co_return std::nullopt;
    // The old keys name no account: the first account to restore them takes them over.
    VersionedUserModeContext context = subjectContext(*legacy, userId);
    co_await saveContext(context);
    requireWritten(co_await prefs->removeStorage(kLegacyActiveKey), kLegacyActiveKey);
    requireWritten(co_await prefs->removeStorage(kLegacySubjectKey), kLegacySubjectKey);
    co_return context;
}

QCoro::Task<> UserModePersistence::deactivate() {
    auto prefs = userModePrefs();
    const QString version = currentVersionCode();
    const QString activeKey = _activeKey(version);
    requireWritten(co_await prefs->removeStorage(activeKey), activeKey);
    const QString contextKey = _contextKey(version);
    requireWritten(co_await prefs->removeStorage(contextKey), contextKey);
}

}  // namespace client

#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

#include "client/data/services/versioned_user_mode_context.h"

namespace client {

// Keeps the user mode (a subject's kiosk session) in the preferences, one saved context per
// edition and environment, across logouts and restarts. A context belongs to the account that
// saved it: every other account restores nothing from it. Reads SharedPreferenceHelper (and
// LanguageStore for the current edition) from the service locator; UI thread only. A write
// the preferences refuse throws IoError.
class UserModePersistence {
public:
    UserModePersistence() = delete;

    // The current edition code, "zh" when there is none, lower-cased.
    static QString currentVersionCode();

    // The stored flag of `versionCode` (default: the current one); false when missing.
    static QCoro::Task<bool> isActive(std::optional<QString> versionCode = std::nullopt);

    // Saves {current edition, "subject", active, the subject's JSON, "/subject/detail", now} for
    // account `userId`. Without a subject, or without a signed-in account (userId <= 0), writes
    // nothing.
    template <class Subject>
    static QCoro::Task<> activate(std::optional<Subject> subject, qint64 userId) {
        if (!subject) return activatePayload(std::nullopt, userId);
        return activatePayload(framework::json::dump(subject->toJson()), userId);
    }

    // Writes the context's flag, then the context, under its lower-cased edition code.
    static QCoro::Task<> saveContext(VersionedUserModeContext context);

    // The context of edition `versionCode` when its flag is set, it decodes and account
    // `userId` saved it; else nothing.
    static QCoro::Task<std::optional<VersionedUserModeContext>> loadContext(QString versionCode,
                                                                            qint64 userId);

    // loadContext of the current edition; failing that, the context of the earlier, unversioned
    // keys ("subject_mode_active", "subject_mode_subject_json"), which is saved under the
    // current edition for account `userId` and the old keys removed.
    static QCoro::Task<std::optional<VersionedUserModeContext>> restoreCurrentVersion(
        qint64 userId);

    // Removes the current edition's flag, then its context.
    static QCoro::Task<> deactivate();

private:
    static QCoro::Task<> activatePayload(std::optional<QString> payloadJson, qint64 userId);
    static QCoro::Task<std::optional<VersionedUserModeContext>> _migrateLegacyContextIfNeeded(
        qint64 userId);
    static QString _activeKey(std::optional<QString> versionCode = std::nullopt);
    static QString _contextKey(const QString& versionCode);
};

}  // namespace client

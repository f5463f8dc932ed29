#pragma once

#include <QString>
#include <QtGlobal>
#include <cstddef>
#include <optional>

#include "framework/core/json/json.h"
#include "velmora/core/utils/micro_date_time.h"

namespace velmora {

// The integer reading of run files: an integer itself, none for null and for any number with a
// fraction or exponent, any other value's text parsed as a decimal integer ("12" gives 12,
// "1.5" and true give none).
std::optional<qint64> readRunInteger(const framework::Json& value);
// The map reading of run files: an object copied, anything else an empty object.
framework::Json readRunMap(const framework::Json& value);

// The identity of a patient or subject profile. Equal, and hashed, by the profile id alone
// (values below 1 count as 0); the user id serves binding and audit only.
struct ProfileKey {
    qint64 userId = 0;
    qint64 profileId = 0;
    QString profileName;

    bool isValid() const { return profileId > 0; }
    // The profile id in decimal, a value below 1 counting as 0.
    QString identityKey() const;
    // "ProfileKey(" identity key ")".
    QString toString() const;

    // None for a value that is not an object, or when neither "userId" nor any of "profileId",
    // "subjectId", "archiveId" gives an integer.
    static std::optional<ProfileKey> fromJson(const framework::Json& value);
    framework::Json toJson() const;

    bool operator==(const ProfileKey& other) const;
};
std::size_t qHash(const ProfileKey& key, std::size_t seed = 0);

struct SubjectEntry {
    ProfileKey profileKey;
    std::optional<QString> role;
    MicroDateTime joinedAt;

    // None unless an object whose "profileKey" (else "subjectKey") gives a profile key.
    static std::optional<SubjectEntry> fromJson(const framework::Json& value);
    framework::Json toJson() const;

    bool operator==(const SubjectEntry&) const = default;
};

struct RunLifecycle {
    MicroDateTime openedAt;
    qint64 pausedCount = 0;
    std::optional<MicroDateTime> lastPausedAt;
    std::optional<MicroDateTime> closedAt;
    std::optional<QString> closeReason;

    // None unless an object whose "openedAt" parses.
    static std::optional<RunLifecycle> fromJson(const framework::Json& value);
    framework::Json toJson() const;

    bool operator==(const RunLifecycle&) const = default;
};

struct RunSyncState {
    QString status = QStringLiteral("localOnly");
    std::optional<MicroDateTime> lastSyncedAt;
    std::optional<QString> remoteRevision;
    std::optional<QString> shareCode;
    qint64 pendingCount = 0;

    // None unless an object.
    static std::optional<RunSyncState> fromJson(const framework::Json& value);
    framework::Json toJson() const;

    bool operator==(const RunSyncState&) const = default;
};

}  // namespace velmora

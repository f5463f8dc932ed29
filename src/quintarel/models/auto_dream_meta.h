#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

#include "framework/core/json/json.h"

namespace quintarel {

// The state of a dream run; stored by its name.
enum class AutoDreamStatus {
    idle,
    scheduled,
    collecting,
    episodizing,
    extracting,
    merging,
    materializing,
    persisting,
    completed,
    interrupted,
    failed,
    disabled
};
QString autoDreamStatusName(AutoDreamStatus status);
// idle for a name that names no status.
AutoDreamStatus autoDreamStatusFromName(const QString& name);

// The last step a run reached, as its checkpoint keeps it; stored by its name.
enum class AutoDreamPhase {
    preflight,
    replay,
    filter,
    abstracting,
    merging,
    forgetting,
    actionizing,
    materializing,
    persisting,
    completed,
    interrupted,
    failed
};
QString autoDreamPhaseName(AutoDreamPhase phase);
// preflight for a name that names no phase.
AutoDreamPhase autoDreamPhaseFromName(const QString& name);

// The cloud-sync state of a stored run; stored by its name.
enum class AutoDreamSyncStatus { pending, syncing, synced, failed, skipped };
QString autoDreamSyncStatusName(AutoDreamSyncStatus status);
// pending for a name that names no sync state.
AutoDreamSyncStatus autoDreamSyncStatusFromName(const QString& name);

// "AutoDreamStatus.completed" and the like.
QString autoDreamStatusText(AutoDreamStatus status);
QString autoDreamPhaseText(AutoDreamPhase phase);
QString autoDreamSyncStatusText(AutoDreamSyncStatus status);

struct AutoDreamSettings {
    bool enabled = true;
    QStringList triggerTimes = {QStringLiteral("06:00"), QStringLiteral("20:00")};

    // Keeps the "HH:mm"-shaped texts of "triggerTimes" (the defaults when none is left);
    // "enabled" is a flag, or an integer where 1 means true, and true when missing. Throws
    // framework::JsonTypeError for an "enabled" of another kind.
    static AutoDreamSettings fromJson(const framework::Json& j);
    // Two digits, a colon and two digits, and nothing else (no line break after them either).
    static bool isTriggerTime(const QString& text);
    framework::Json toJson() const;
    AutoDreamSettings copyWith(std::optional<bool> enabled,
                               std::optional<QStringList> triggerTimes = std::nullopt) const;
    bool operator==(const AutoDreamSettings&) const = default;
};

struct AutoDreamPhaseCheckpoint {
    QString runId;
    AutoDreamPhase phase = AutoDreamPhase::preflight;
    QDateTime updatedAt;
    std::optional<QString> note;
    framework::Json details = framework::Json::object();

    // A missing "runId" reads as "", an unknown "phase" as preflight, an "updatedAt" that is
    // no number as now, "details" that is neither an object nor the text of one as {}.
    static AutoDreamPhaseCheckpoint fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const AutoDreamPhaseCheckpoint&) const = default;
};

// The account's dream state, the file "dream/.dream_meta.json". The default is idle with
// default settings and nothing else set.
struct AutoDreamMeta {
    std::optional<QString> activeRunId;
    AutoDreamStatus status = AutoDreamStatus::idle;
    std::optional<QDateTime> lastCompletedAt;
    std::optional<QDateTime> lastScheduledFor;
    std::optional<QString> lastPromptMessage;
    std::optional<QString> lastManifestHash;
    std::optional<AutoDreamPhaseCheckpoint> phaseCheckpoint;
    AutoDreamSettings settings;
    // Where the next run's input window starts when set: the previous run's collection time, or
    // just before the last activity it took from a Murn whose list was full. Older readers
    // ignore the key; written only when set.
    std::optional<QDateTime> nextSince;

    // The fields to replace; clearActiveRunId drops the active run whatever else is given.
    struct Changes {
        std::optional<QString> activeRunId;
        bool clearActiveRunId = false;
        std::optional<QDateTime> lastCompletedAt;
        std::optional<QString> lastManifestHash;
        std::optional<QString> lastPromptMessage;
        std::optional<QDateTime> lastScheduledFor;
        std::optional<AutoDreamPhaseCheckpoint> phaseCheckpoint;
        std::optional<AutoDreamSettings> settings;
        std::optional<AutoDreamStatus> status;
        std::optional<QDateTime> nextSince;
    };
    AutoDreamMeta copyWith(const Changes& changes) const;

    // Times are milliseconds since the epoch (other numbers truncated; a number out of range or
    // anything else none); the checkpoint and the settings are read only from objects. A text
    // member of another kind (a number as "status") throws framework::JsonTypeError.
    static AutoDreamMeta fromJson(const framework::Json& j);
    // All eight keys in their fixed order, null for what is absent, then "nextSince" when set.
    framework::Json toJson() const;
    bool operator==(const AutoDreamMeta&) const = default;
};

}  // namespace quintarel

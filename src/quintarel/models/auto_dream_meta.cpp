#include "quintarel/models/auto_dream_meta.h"

#include <QRegularExpression>
#include <array>

#include "framework/core/clock.h"
#include "models/murn/murn_values.h"
#include "quintarel/models/auto_dream_time.h"

namespace quintarel {

using framework::Json;

namespace {

const std::array<const char*, 12> kDreamStatusNames = {
    "idle",          "scheduled",  "collecting", "episodizing", "extracting", "merging",
    "materializing", "persisting", "completed",  "interrupted", "failed",     "disabled"};
const std::array<const char*, 12> kDreamPhaseNames = {
    "preflight",   "replay",        "filter",     "abstracting", "merging",     "forgetting",
    "actionizing", "materializing", "persisting", "completed",   "interrupted", "failed"};

const std::array<const char*, 5> kDreamSyncStatusNames = {"pending", "syncing", "synced", "failed",
                                                          "skipped"};

template <class Enum, std::size_t N>
Enum dreamValueOfName(const std::array<const char*, N>& names, const QString& name, Enum fallback) {
    for (std::size_t i = 0; i < N; ++i) {
        if (name == QLatin1String(names[i])) return Enum(i);
    }
    return fallback;
}

std::optional<QDateTime> dreamTimeOf(const Json& j, const char* key) {
    const auto it = j.find(key);
    return it == j.end() ? std::nullopt : dreamTimeFromMs(*it);
}

}  // namespace

QString autoDreamStatusName(AutoDreamStatus status) {
    return QLatin1String(kDreamStatusNames[std::size_t(status)]);
}

AutoDreamStatus autoDreamStatusFromName(const QString& name) {
    return dreamValueOfName(kDreamStatusNames, name, AutoDreamStatus::idle);
}

QString autoDreamPhaseName(AutoDreamPhase phase) {
    return QLatin1String(kDreamPhaseNames[std::size_t(phase)]);
}

AutoDreamPhase autoDreamPhaseFromName(const QString& name) {
    return dreamValueOfName(kDreamPhaseNames, name, AutoDreamPhase::preflight);
}

QString autoDreamSyncStatusName(AutoDreamSyncStatus status) {
    return QLatin1String(kDreamSyncStatusNames[std::size_t(status)]);
}

AutoDreamSyncStatus autoDreamSyncStatusFromName(const QString& name) {
    return dreamValueOfName(kDreamSyncStatusNames, name, AutoDreamSyncStatus::pending);
}

QString autoDreamStatusText(AutoDreamStatus status) {
    return QStringLiteral("AutoDreamStatus.") + autoDreamStatusName(status);
}

QString autoDreamPhaseText(AutoDreamPhase phase) {
    return QStringLiteral("AutoDreamPhase.") + autoDreamPhaseName(phase);
}

QString autoDreamSyncStatusText(AutoDreamSyncStatus status) {
    return QStringLiteral("AutoDreamSyncStatus.") + autoDreamSyncStatusName(status);
}

bool AutoDreamSettings::isTriggerTime(const QString& text) {
    // Anchored whole: a bare "$" also matches before a final line break.
    static const QRegularExpression triggerTime(
        QRegularExpression::anchoredPattern(QStringLiteral("\\d{2}:\\d{2}")));
    return triggerTime.match(text).hasMatch();
}

AutoDreamSettings AutoDreamSettings::fromJson(const Json& j) {
    AutoDreamSettings settings;
    QStringList times;
    const auto list = j.find("triggerTimes");
    if (list != j.end() && list->is_array()) {
        for (const Json& e : *list) {
            if (!e.is_string()) continue;
            const QString text = framework::json::utf8Text(e.get<std::string>());
            if (isTriggerTime(text)) times.append(text);
        }
    }
    if (!times.isEmpty()) settings.triggerTimes = times;
    const auto enabled = j.find("enabled");
    if (enabled != j.end() && enabled->is_boolean()) {
        settings.enabled = enabled->get<bool>();
    } else {
        const std::optional<qint64> flag = framework::json::optInt(j, "enabled");
        settings.enabled = !flag || *flag == 1;
    }
    return settings;
}

Json AutoDreamSettings::toJson() const {
    Json times = Json::array();
    for (const QString& t : triggerTimes) times.push_back(t);
    return Json{{"enabled", enabled}, {"triggerTimes", times}};
}

AutoDreamSettings AutoDreamSettings::copyWith(std::optional<bool> enabled,
                                              std::optional<QStringList> triggerTimes) const {
    AutoDreamSettings settings = *this;
    if (enabled) settings.enabled = *enabled;
    if (triggerTimes) settings.triggerTimes = std::move(*triggerTimes);
    return settings;
}

AutoDreamPhaseCheckpoint AutoDreamPhaseCheckpoint::fromJson(const Json& j) {
    AutoDreamPhaseCheckpoint checkpoint;
    checkpoint.runId = framework::json::stringOr(j, "runId", QString());
    checkpoint.phase =
        autoDreamPhaseFromName(framework::json::stringOr(j, "phase", QStringLiteral("preflight")));
    checkpoint.updatedAt = dreamTimeOf(j, "updatedAt").value_or(framework::Clock::now());
    checkpoint.note = framework::json::optString(j, "note");
    const auto details = j.find("details");
    if (details != j.end()) {
        framework::json::checkNestingOf(*details, "details");
        checkpoint.details = models::murn_read::tolerantMap(*details);
        framework::json::checkNestingOf(checkpoint.details, "details");
    }
    return checkpoint;
}

Json AutoDreamPhaseCheckpoint::toJson() const {
    return Json{{"runId", runId},
                {"phase", autoDreamPhaseName(phase)},
                {"updatedAt", updatedAt.toMSecsSinceEpoch()},
                {"note", framework::json::orNull(note)},
                {"details", details}};
}

AutoDreamMeta AutoDreamMeta::fromJson(const Json& j) {
    framework::json::expectObject(j, "AutoDreamMeta");
    AutoDreamMeta meta;
    meta.activeRunId = framework::json::optString(j, "activeRunId");
    meta.status =
        autoDreamStatusFromName(framework::json::stringOr(j, "status", QStringLiteral("idle")));
    meta.lastCompletedAt = dreamTimeOf(j, "lastCompletedAt");
    meta.lastScheduledFor = dreamTimeOf(j, "lastScheduledFor");
    meta.lastPromptMessage = framework::json::optString(j, "lastPromptMessage");
    meta.lastManifestHash = framework::json::optString(j, "lastManifestHash");
    const auto checkpoint = j.find("phaseCheckpoint");
    if (checkpoint != j.end() && checkpoint->is_object())
        meta.phaseCheckpoint = AutoDreamPhaseCheckpoint::fromJson(*checkpoint);
    const auto settings = j.find("settings");
    if (settings != j.end() && settings->is_object())
        meta.settings = AutoDreamSettings::fromJson(*settings);
    meta.nextSince = dreamTimeOf(j, "nextSince");
    return meta;
}

Json AutoDreamMeta::toJson() const {
    Json j = Json{{"activeRunId", framework::json::orNull(activeRunId)},
                  {"status", autoDreamStatusName(status)},
                  {"lastCompletedAt", dreamTimeToMs(lastCompletedAt)},
                  {"lastScheduledFor", dreamTimeToMs(lastScheduledFor)},
                  {"lastPromptMessage", framework::json::orNull(lastPromptMessage)},
                  {"lastManifestHash", framework::json::orNull(lastManifestHash)},
                  {"phaseCheckpoint", phaseCheckpoint ? phaseCheckpoint->toJson() : Json(nullptr)},
                  {"settings", settings.toJson()}};
    if (nextSince) j["nextSince"] = nextSince->toMSecsSinceEpoch();
    return j;
}

AutoDreamMeta AutoDreamMeta::copyWith(const Changes& changes) const {
    AutoDreamMeta meta = *this;
    if (changes.activeRunId) meta.activeRunId = changes.activeRunId;
    if (changes.clearActiveRunId) meta.activeRunId.reset();
    if (changes.lastCompletedAt) meta.lastCompletedAt = changes.lastCompletedAt;
    if (changes.lastManifestHash) meta.lastManifestHash = changes.lastManifestHash;
    if (changes.lastPromptMessage) meta.lastPromptMessage = changes.lastPromptMessage;
    if (changes.lastScheduledFor) meta.lastScheduledFor = changes.lastScheduledFor;
    if (changes.phaseCheckpoint) meta.phaseCheckpoint = changes.phaseCheckpoint;
    if (changes.settings) meta.settings = *changes.settings;
    if (changes.status) meta.status = *changes.status;
    if (changes.nextSince) meta.nextSince = changes.nextSince;
    return meta;
}

}  // namespace quintarel

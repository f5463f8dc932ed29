#include "quintarel/services/dream/auto_dream_meta.h"

#include <QRegularExpression>
#include <array>
#include <cmath>

#include "framework/core/clock.h"
#include "models/murn/murn_values.h"

namespace quintarel {

using framework::Json;

namespace {

const std::array<const char*, 12> kDreamStatusNames = {
    "idle",          "scheduled",  "collecting", "episodizing", "extracting", "merging",
    "materializing", "persisting", "completed",  "interrupted", "failed",     "disabled"};
const std::array<const char*, 12> kDreamPhaseNames = {
    "preflight",   "replay",        "filter",     "abstracting", "merging",     "forgetting",
    "actionizing", "materializing", "persisting", "completed",   "interrupted", "failed"};

template <class Enum, std::size_t N>
Enum dreamValueOfName(const std::array<const char*, N>& names, const QString& name, Enum fallback) {
    for (std::size_t i = 0; i < N; ++i) {
        if (name == QLatin1String(names[i])) return Enum(i);
    }
    return fallback;
}

// The range of times a stored state may carry (±100 million days around the epoch).
constexpr double kMaxDreamTimeMs = 8.64e15;

// Milliseconds since the epoch from any number in range (truncated); none for anything else.
std::optional<QDateTime> dreamTimeOf(const Json& j, const char* key) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return std::nullopt;
    const double ms = it->get<double>();
    if (!std::isfinite(ms) || std::fabs(ms) > kMaxDreamTimeMs) return std::nullopt;
    const qint64 whole = it->is_number_float() ? qint64(ms) : it->get<qint64>();
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(whole);
    if (!time.isValid()) return std::nullopt;
    return time;
}

Json dreamTimeOrNull(const std::optional<QDateTime>& time) {
    return time ? Json(time->toMSecsSinceEpoch()) : Json(nullptr);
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

AutoDreamSettings AutoDreamSettings::fromJson(const Json& j) {
    AutoDreamSettings settings;
    static const QRegularExpression triggerTime(QStringLiteral("^\\d{2}:\\d{2}$"));
    QStringList times;
    const auto list = j.find("triggerTimes");
    if (list != j.end() && list->is_array()) {
        for (const Json& e : *list) {
            if (!e.is_string()) continue;
            const QString text = QString::fromStdString(e.get<std::string>());
            if (triggerTime.match(text).hasMatch()) times.append(text);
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
    return meta;
}

Json AutoDreamMeta::toJson() const {
    return Json{{"activeRunId", framework::json::orNull(activeRunId)},
                {"status", autoDreamStatusName(status)},
                {"lastCompletedAt", dreamTimeOrNull(lastCompletedAt)},
                {"lastScheduledFor", dreamTimeOrNull(lastScheduledFor)},
                {"lastPromptMessage", framework::json::orNull(lastPromptMessage)},
                {"lastManifestHash", framework::json::orNull(lastManifestHash)},
                {"phaseCheckpoint", phaseCheckpoint ? phaseCheckpoint->toJson() : Json(nullptr)},
                {"settings", settings.toJson()}};
}

}  // namespace quintarel

#include "quintarel/services/dream/auto_dream_records.h"

#include <algorithm>

#include "framework/core/json/json_fields.h"
#include "quintarel/models/auto_dream_time.h"

namespace quintarel {

namespace json = framework::json;
using framework::Json;
using models::MurnActivity;

namespace {

// A member written by the dream writer (times, nested records and their lists).
template <class Owner, class Member>
constexpr auto dreamWritten(std::string_view key, Member Owner::*member) {
    return json::readWith(key, member, DreamWriteOnly{}, DreamJsonWriter{});
}

struct DreamActivitiesWriter {
    Json operator()(const QList<MurnActivity>& activities) const {
        Json out = Json::array();
        for (const MurnActivity& a : activities) out.push_back(dreamActivityJson(a));
        return out;
    }
};

struct DreamMarkdownMapWriter {
    Json operator()(const QList<std::pair<QString, QString>>& entries) const {
        Json out = Json::object();
        for (const auto& [dirName, markdown] : entries) out[dirName.toStdString()] = markdown;
        return out;
    }
};

constexpr auto kDreamSnapshotFields = json::fields<AutoDreamFileSnapshot>(
    "AutoDreamFileSnapshot", json::field("path", &AutoDreamFileSnapshot::path),
    json::field("relativePath", &AutoDreamFileSnapshot::relativePath),
    dreamWritten("modifiedAt", &AutoDreamFileSnapshot::modifiedAt),
    json::field("sizeBytes", &AutoDreamFileSnapshot::sizeBytes),
    json::field("preview", &AutoDreamFileSnapshot::preview));

constexpr auto kDreamMurnInputFields = json::fields<AutoDreamMurnInput>(
    "AutoDreamMurnInput", json::field("murnId", &AutoDreamMurnInput::murnId),
    json::field("dirName", &AutoDreamMurnInput::dirName),
    json::field("name", &AutoDreamMurnInput::name),
    json::readWith("activities", &AutoDreamMurnInput::activities, DreamWriteOnly{},
                   DreamActivitiesWriter{}),
    dreamWritten("files", &AutoDreamMurnInput::files),
    dreamWritten("contextFiles", &AutoDreamMurnInput::contextFiles),
    json::field("historicalDreamMarkdown", &AutoDreamMurnInput::historicalDreamMarkdown),
    json::field("hasPreviousDream", &AutoDreamMurnInput::hasPreviousDream));

constexpr auto kDreamSourceFields = json::fields<AutoDreamManifestSource>(
    "AutoDreamManifestSource", json::field("type", &AutoDreamManifestSource::type),
    json::field("scope", &AutoDreamManifestSource::scope),
    json::field("murnId", &AutoDreamManifestSource::murnId),
    json::field("murnDirName", &AutoDreamManifestSource::murnDirName),
    json::field("count", &AutoDreamManifestSource::count),
    dreamWritten("from", &AutoDreamManifestSource::from),
    dreamWritten("to", &AutoDreamManifestSource::to),
    json::field("refs", &AutoDreamManifestSource::refs),
    json::field("metrics", &AutoDreamManifestSource::metrics));

constexpr auto kDreamManifestFields = json::fields<AutoDreamManifest>(
    "AutoDreamManifest", json::field("runId", &AutoDreamManifest::runId),
    json::field("scope", &AutoDreamManifest::scope),
    dreamWritten("since", &AutoDreamManifest::since),
    dreamWritten("collectedAt", &AutoDreamManifest::collectedAt),
    dreamWritten("generatedAt", &AutoDreamManifest::generatedAt),
    dreamWritten("sources", &AutoDreamManifest::sources),
    json::field("totalActivities", &AutoDreamManifest::totalActivities),
    json::field("totalChangedFiles", &AutoDreamManifest::totalChangedFiles),
    json::field("hash", &AutoDreamManifest::hash),
    json::field("summary", &AutoDreamManifest::summary));

constexpr auto kDreamInputFields = json::fields<AutoDreamInput>(
    "AutoDreamInput", json::field("runId", &AutoDreamInput::runId),
    dreamWritten("since", &AutoDreamInput::since),
    dreamWritten("collectedAt", &AutoDreamInput::collectedAt),
    dreamWritten("murns", &AutoDreamInput::murns),
    dreamWritten("accountFiles", &AutoDreamInput::accountFiles),
    json::field("historicalAccountDreamMarkdown", &AutoDreamInput::historicalAccountDreamMarkdown),
    dreamWritten("manifest", &AutoDreamInput::manifest));

constexpr auto kDreamEpisodeFields = json::fields<AutoDreamEpisode>(
    "AutoDreamEpisode", json::field("id", &AutoDreamEpisode::id),
    json::field("scope", &AutoDreamEpisode::scope),
    json::field("murnId", &AutoDreamEpisode::murnId),
    json::field("title", &AutoDreamEpisode::title),
    json::field("summary", &AutoDreamEpisode::summary),
    json::field("sourceRefs", &AutoDreamEpisode::sourceRefs),
    dreamWritten("from", &AutoDreamEpisode::from), dreamWritten("to", &AutoDreamEpisode::to),
    json::field("importance", &AutoDreamEpisode::importance));

constexpr auto kDreamCandidateFields = json::fields<AutoDreamMemoryCandidate>(
    "AutoDreamMemoryCandidate", json::field("type", &AutoDreamMemoryCandidate::type),
    json::field("scope", &AutoDreamMemoryCandidate::scope),
    json::field("murnId", &AutoDreamMemoryCandidate::murnId),
    json::field("content", &AutoDreamMemoryCandidate::content),
    json::field("confidence", &AutoDreamMemoryCandidate::confidence),
    json::field("evidenceRefs", &AutoDreamMemoryCandidate::evidenceRefs),
    json::field("mergeAction", &AutoDreamMemoryCandidate::mergeAction),
    json::field("requiresUserConfirmation", &AutoDreamMemoryCandidate::requiresUserConfirmation));

constexpr auto kDreamResultFields = json::fields<AutoDreamResult>(
    "AutoDreamResult", json::field("runId", &AutoDreamResult::runId),
    dreamWritten("generatedAt", &AutoDreamResult::generatedAt),
    dreamWritten("since", &AutoDreamResult::since),
    dreamWritten("inputWatermark", &AutoDreamResult::inputWatermark),
    dreamWritten("manifest", &AutoDreamResult::manifest),
    dreamWritten("episodes", &AutoDreamResult::episodes),
    dreamWritten("memoryCandidates", &AutoDreamResult::memoryCandidates),
    json::field("yesterdayProgress", &AutoDreamResult::yesterdayProgress),
    json::field("todayFocus", &AutoDreamResult::todayFocus),
    json::field("openLoops", &AutoDreamResult::openLoops),
    json::field("questionsForUser", &AutoDreamResult::questionsForUser),
    json::field("nextActions", &AutoDreamResult::nextActions),
    json::field("cardCandidates", &AutoDreamResult::cardCandidates),
    json::field("formCandidates", &AutoDreamResult::formCandidates),
    json::field("reportMaterials", &AutoDreamResult::reportMaterials),
    json::field("memoryMergeActions", &AutoDreamResult::memoryMergeActions),
    json::field("forgottenItems", &AutoDreamResult::forgottenItems),
    json::field("visibleReport", &AutoDreamResult::visibleReport),
    json::field("accountDreamMarkdown", &AutoDreamResult::accountDreamMarkdown),
    json::readWith("murnDreamMarkdown", &AutoDreamResult::murnDreamMarkdown, DreamWriteOnly{},
                   DreamMarkdownMapWriter{}));

}  // namespace

Json dreamActivityJson(const MurnActivity& activity) {
    return Json{{"id", activity.id},
                {"targetMurnId", json::orNull(activity.targetMurnId)},
                {"type", models::murnActivityTypeName(activity.type)},
                {"timestamp", activity.timestamp.toMSecsSinceEpoch()},
                {"content", activity.content},
                {"relatedEntityId", json::orNull(activity.relatedEntityId)},
                {"triggerMemoryUpdate", activity.triggerMemoryUpdate},
                {"metadata", activity.metadata}};
}

Json AutoDreamFileSnapshot::toJson() const { return kDreamSnapshotFields.encode(*this); }

bool AutoDreamMurnInput::hasHighPriorityActivity() const {
    return std::any_of(activities.cbegin(), activities.cend(),
                       [](const MurnActivity& a) { return a.triggerMemoryUpdate; });
}

bool AutoDreamMurnInput::shouldRunLocalDream() const {
    return !(hasPreviousDream && activities.size() < 3 && !hasHighPriorityActivity() &&
             files.size() < 3);
}

Json AutoDreamMurnInput::toJson() const { return kDreamMurnInputFields.encode(*this); }

Json AutoDreamManifestSource::toJson() const { return kDreamSourceFields.encode(*this); }

Json AutoDreamManifest::toJson() const { return kDreamManifestFields.encode(*this); }

qint64 AutoDreamInput::totalActivities() const {
    qint64 total = 0;
    for (const AutoDreamMurnInput& murn : murns) total += murn.activities.size();
    return total;
}

qint64 AutoDreamInput::totalChangedFiles() const {
    qint64 total = accountFiles.size();
    for (const AutoDreamMurnInput& murn : murns) total += murn.files.size();
    return total;
}

QDateTime AutoDreamInput::watermark() const {
    QDateTime latest = since;
    const auto take = [&latest](const QDateTime& t) {
        if (t > latest) latest = t;
    };
    for (const AutoDreamMurnInput& murn : murns) {
        for (const MurnActivity& a : murn.activities) take(a.timestamp);
        for (const AutoDreamFileSnapshot& f : murn.files) take(f.modifiedAt);
    }
    for (const AutoDreamFileSnapshot& f : accountFiles) take(f.modifiedAt);
    return latest;
}

Json AutoDreamInput::toJson() const {
    Json j = kDreamInputFields.encode(*this);
    j["totalActivities"] = totalActivities();
    j["totalChangedFiles"] = totalChangedFiles();
    j["watermark"] = watermark().toMSecsSinceEpoch();
    return j;
}

Json AutoDreamEpisode::toJson() const { return kDreamEpisodeFields.encode(*this); }

Json AutoDreamMemoryCandidate::toJson() const { return kDreamCandidateFields.encode(*this); }

Json AutoDreamResult::toJson() const { return kDreamResultFields.encode(*this); }

}  // namespace quintarel

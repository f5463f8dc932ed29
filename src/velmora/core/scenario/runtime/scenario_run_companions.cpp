#include "velmora/core/scenario/runtime/scenario_run_companions.h"

#include <QHashFunctions>
#include <algorithm>

#include "framework/core/json/json_fields.h"
#include "velmora/core/utils/scenario_value_coercion.h"

namespace velmora {
namespace {

namespace json = framework::json;
using framework::Json;

qint64 normalisedProfileId(qint64 id) { return id < 1 ? 0 : id; }

qint64 runCountOrZero(const Json& value) {
    return std::max<qint64>(0, readRunInteger(value).value_or(0));
}
std::optional<MicroDateTime> runOptTime(const Json& value) {
    return MicroDateTime::fromJsonValue(value);
}
MicroDateTime runTimeOrNow(const Json& value) {
    return MicroDateTime::fromJsonValue(value).value_or(MicroDateTime::now());
}
ProfileKey runProfileKeyOrEmpty(const Json& value) {
    return ProfileKey::fromJson(value).value_or(ProfileKey{});
}

const auto kProfileKeyFields =
    json::fields<ProfileKey>("ProfileKey", json::required("userId", &ProfileKey::userId),
                             json::required("profileId", &ProfileKey::profileId),
                             json::field("profileName", &ProfileKey::profileName));

const auto kSubjectEntryFields = json::fields<SubjectEntry>(
    "SubjectEntry", json::readWith("profileKey", &SubjectEntry::profileKey, &runProfileKeyOrEmpty),
    json::field("role", &SubjectEntry::role).omitNull(),
    json::readWith("joinedAt", &SubjectEntry::joinedAt, &runTimeOrNow));

const auto kRunLifecycleFields = json::fields<RunLifecycle>(
    "RunLifecycle", json::readWith("openedAt", &RunLifecycle::openedAt, &runTimeOrNow),
    json::readWith("pausedCount", &RunLifecycle::pausedCount, &runCountOrZero),
    json::readWith("lastPausedAt", &RunLifecycle::lastPausedAt, &runOptTime).omitNull(),
    json::readWith("closedAt", &RunLifecycle::closedAt, &runOptTime).omitNull(),
    json::field("closeReason", &RunLifecycle::closeReason).omitNull());

const auto kRunSyncStateFields = json::fields<RunSyncState>(
    "RunSyncState", json::field("status", &RunSyncState::status),
    json::readWith("lastSyncedAt", &RunSyncState::lastSyncedAt, &runOptTime).omitNull(),
    json::field("remoteRevision", &RunSyncState::remoteRevision).omitNull(),
    json::field("shareCode", &RunSyncState::shareCode).omitNull(),
    json::readWith("pendingCount", &RunSyncState::pendingCount, &runCountOrZero));

// The first present alias under the key's own name, so that one table reads every spelling.
Json withAliases(const Json& value, std::string_view key,
                 std::initializer_list<std::string_view> aliases) {
    Json copy = value;
    const Json* found = firstPresent(value, aliases);
    copy[std::string(key)] = found ? *found : Json(nullptr);
    return copy;
}

}  // namespace

std::optional<qint64> readRunInteger(const Json& value) {
    if (value.is_number_float()) return std::nullopt;
    return asInteger(&value);
}

Json readRunMap(const Json& value) { return value.is_object() ? value : Json::object(); }

QString ProfileKey::identityKey() const { return QString::number(normalisedProfileId(profileId)); }

QString ProfileKey::toString() const {
    return QStringLiteral("ProfileKey(") + identityKey() + QLatin1Char(')');
}

std::optional<ProfileKey> ProfileKey::fromJson(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    const auto user = readRunInteger(json::fields_detail::valueOrNull(value, "userId"));
    const Json* profileValue = firstPresent(value, {"profileId", "subjectId", "archiveId"});
    const auto profile = profileValue ? readRunInteger(*profileValue) : std::nullopt;
    if (!user && !profile) return std::nullopt;
    Json canonical = Json::object();
    canonical["userId"] = user.value_or(0);
    canonical["profileId"] = profile.value_or(0);
    const Json* name = firstPresent(value, {"profileName", "subjectName", "patientName"});
    canonical["profileName"] = name ? *name : Json(nullptr);
    return kProfileKeyFields.decode(canonical);
}

Json ProfileKey::toJson() const { return kProfileKeyFields.encode(*this); }

bool ProfileKey::operator==(const ProfileKey& other) const {
    return normalisedProfileId(profileId) == normalisedProfileId(other.profileId);
}

std::size_t qHash(const ProfileKey& key, std::size_t seed) {
    return ::qHash(key.profileId < 1 ? 0 : key.profileId, seed);
}

std::optional<SubjectEntry> SubjectEntry::fromJson(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    const Json read = withAliases(value, "profileKey", {"profileKey", "subjectKey"});
    if (!ProfileKey::fromJson(read["profileKey"])) return std::nullopt;
    return kSubjectEntryFields.decode(read);
}

Json SubjectEntry::toJson() const { return kSubjectEntryFields.encode(*this); }

std::optional<RunLifecycle> RunLifecycle::fromJson(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    if (!MicroDateTime::fromJsonValue(json::fields_detail::valueOrNull(value, "openedAt"))) {
        return std::nullopt;
    }
    return kRunLifecycleFields.decode(value);
}

Json RunLifecycle::toJson() const {
    Json j = kRunLifecycleFields.encode(*this);
    if (pausedCount <= 0) j.erase("pausedCount");
    return j;
}

std::optional<RunSyncState> RunSyncState::fromJson(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    return kRunSyncStateFields.decode(value);
}

Json RunSyncState::toJson() const {
    Json j = kRunSyncStateFields.encode(*this);
    if (pendingCount <= 0) j.erase("pendingCount");
    return j;
}

}  // namespace velmora

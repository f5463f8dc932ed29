#include "velmora/core/workspace/workspace.h"

#include "velmora/core/utils/json_date_time.h"
#include "velmora/records/local_date_time.h"

namespace velmora {

namespace json = framework::json;
using framework::Json;

namespace {

constexpr const char* kTypeNames[] = {"client",      "supervisorProject", "supervisorTemplates",
                                      "userDefined", "project",           "temporary"};
constexpr const char* kStatusNames[] = {"creating", "ready", "busy", "error", "archived"};
constexpr const char* kZoneNames[] = {"projects", "templates", "exports", "scratch"};

template <class Enum, std::size_t N>
std::optional<Enum> fromName(const char* const (&names)[N], const QString& name) {
    for (std::size_t i = 0; i < N; ++i) {
        if (name == QLatin1String(names[i])) return static_cast<Enum>(i);
    }
    return std::nullopt;
}

// The text of a key naming an enumeration value; nullopt when absent, null or not a text.
std::optional<QString> enumText(const Json& j, std::string_view key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return std::nullopt;
    return framework::json::utf8Text(it->get<std::string>());
}

}  // namespace

QString workspaceTypeName(WorkspaceType type) {
    return QLatin1String(kTypeNames[static_cast<int>(type)]);
}
QString workspaceStatusName(WorkspaceStatus status) {
    return QLatin1String(kStatusNames[static_cast<int>(status)]);
}
QString supervisorZoneName(SupervisorZone zone) {
    return QLatin1String(kZoneNames[static_cast<int>(zone)]);
}
std::optional<WorkspaceType> workspaceTypeFromName(const QString& name) {
    return fromName<WorkspaceType>(kTypeNames, name);
}
std::optional<WorkspaceStatus> workspaceStatusFromName(const QString& name) {
    return fromName<WorkspaceStatus>(kStatusNames, name);
}

WorkspaceSubdir WorkspaceSubdir::fromJson(const Json& j) {
    json::expectObject(j, "WorkspaceSubdir");
    WorkspaceSubdir s;
    s.name = json::requireString(j, "name");
    s.displayName = json::requireString(j, "displayName");
    s.description = json::stringOr(j, "description", {});
    s.readOnly = json::boolOr(j, "readOnly", false);
    s.autoCleanup = json::boolOr(j, "autoCleanup", false);
    if (auto seconds = json::optInt(j, "maxAge")) s.maxAge = std::chrono::seconds(*seconds);
    s.maxSize = json::optInt(j, "maxSize");
    s.iconName = json::optString(j, "iconName");
    return s;
}

Json WorkspaceSubdir::toJson() const {
    return {{"name", name},
            {"displayName", displayName},
            {"description", description},
            {"readOnly", readOnly},
            {"autoCleanup", autoCleanup},
            {"maxAge", maxAge ? Json(qint64(maxAge->count())) : Json(nullptr)},
            {"maxSize", json::orNull(maxSize)},
            {"iconName", json::orNull(iconName)}};
}

QuotaLimit QuotaLimit::fromJson(const Json& j) {
    json::expectObject(j, "QuotaLimit");
    QuotaLimit q;
    q.maxSize = json::optInt(j, "maxSize");
    q.maxFileCount = json::optInt(j, "maxFileCount");
    q.maxFileSize = json::optInt(j, "maxFileSize");
    q.warningThreshold = json::intOr(j, "warningThreshold", 80);
    return q;
}

Json QuotaLimit::toJson() const {
    return {{"maxSize", json::orNull(maxSize)},
            {"maxFileCount", json::orNull(maxFileCount)},
            {"maxFileSize", json::orNull(maxFileSize)},
            {"warningThreshold", warningThreshold}};
}

Workspace::Statistics Workspace::Statistics::fromJson(const Json& j) {
    json::expectObject(j, "WorkspaceStatistics");
    Statistics s;
    s.fileCount = json::intOr(j, "fileCount", 0);
    s.directoryCount = json::intOr(j, "directoryCount", 0);
    s.totalSize = json::intOr(j, "totalSize", 0);
    s.aiGeneratedCount = json::intOr(j, "aiGeneratedCount", 0);
    s.lastScanTime = readOptIsoDateTime(j, "lastScanTime");
    return s;
}

Json Workspace::Statistics::toJson() const {
    return {{"fileCount", fileCount},
            {"directoryCount", directoryCount},
            {"totalSize", totalSize},
            {"aiGeneratedCount", aiGeneratedCount},
            {"lastScanTime", isoDateTimeOrNull(lastScanTime)}};
}

Workspace Workspace::fromJson(const Json& j) {
    json::expectObject(j, "Workspace");
    Workspace w;
    w.id = json::requireString(j, "id");
    w.name = json::requireString(j, "name");
    if (auto type = enumText(j, "type")) {
        w.type = workspaceTypeFromName(*type).value_or(WorkspaceType::userDefined);
    }
    w.physicalPath = json::requireString(j, "physicalPath");
    w.isExternal = json::boolOr(j, "isExternal", false);
    if (auto status = enumText(j, "status")) {
        w.status = workspaceStatusFromName(*status).value_or(WorkspaceStatus::ready);
    }
    w.createdAt = readIsoDateTime(j, "createdAt");
    w.modifiedAt = readIsoDateTime(j, "modifiedAt");
    w.lastAccessedAt = readOptIsoDateTime(j, "lastAccessedAt");
    if (const Json* metadata = json::optObject(j, "metadata")) w.metadata = *metadata;
    if (const Json* subdirs = json::optObject(j, "subdirectories")) {
        for (auto it = subdirs->begin(); it != subdirs->end(); ++it) {
            w.subdirectories.emplace_back(framework::json::utf8Text(it.key()),
                                          WorkspaceSubdir::fromJson(it.value()));
        }
    }
    if (const Json* quota = json::optObject(j, "quota")) w.quota = QuotaLimit::fromJson(*quota);
    if (const Json* stats = json::optObject(j, "statistics")) {
        w.statistics = Statistics::fromJson(*stats);
    }
    w.clientId = json::optString(j, "clientId");
    if (const Json* tags = json::optArray(j, "tags")) {
        for (const Json& tag : *tags) w.tags.append(json::toString(tag, "tags"));
    }
    return w;
}

Json Workspace::toJson() const {
    Json subdirs = Json::object();
    for (const auto& [name, subdir] : subdirectories) subdirs[name.toStdString()] = subdir.toJson();
    Json tagList = Json::array();
    for (const QString& tag : tags) tagList.push_back(tag);
    return {{"id", id},
            {"name", name},
            {"type", workspaceTypeName(type)},
            {"physicalPath", physicalPath},
            {"isExternal", isExternal},
            {"status", workspaceStatusName(status)},
            {"createdAt", toIsoLocal(createdAt)},
            {"modifiedAt", toIsoLocal(modifiedAt)},
            {"lastAccessedAt", isoDateTimeOrNull(lastAccessedAt)},
            {"metadata", metadata},
            {"subdirectories", subdirs},
            {"quota", quota.toJson()},
            {"statistics", statistics.toJson()},
            {"clientId", json::orNull(clientId)},
            {"tags", tagList}};
}

QString Workspace::toString() const {
    return QStringLiteral("Workspace(id: ") + id + QStringLiteral(", name: ") + name +
           QStringLiteral(", type: WorkspaceType.") + workspaceTypeName(type) +
           QStringLiteral(", path: ") + physicalPath + u')';
}

}  // namespace velmora

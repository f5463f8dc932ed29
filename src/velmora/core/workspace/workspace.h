#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <chrono>
#include <optional>
#include <vector>

#include "framework/core/json/json.h"

namespace velmora {

enum class WorkspaceType {
    client,
    supervisorProject,
    supervisorTemplates,
    userDefined,
    project,
    temporary
};
enum class WorkspaceStatus { creating, ready, busy, error, archived };
enum class SupervisorZone { projects, templates, exports, scratch };

QString workspaceTypeName(WorkspaceType type);
QString workspaceStatusName(WorkspaceStatus status);
QString supervisorZoneName(SupervisorZone zone);
std::optional<WorkspaceType> workspaceTypeFromName(const QString& name);
std::optional<WorkspaceStatus> workspaceStatusFromName(const QString& name);

// One described sub-folder of a workspace.
struct WorkspaceSubdir {
    QString name;
    QString displayName;
    QString description;
    bool readOnly = false;
    bool autoCleanup = false;
    std::optional<std::chrono::seconds> maxAge;  // whole seconds in JSON
    std::optional<qint64> maxSize;
    std::optional<QString> iconName;

    static WorkspaceSubdir fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const WorkspaceSubdir&) const = default;
};

// Limits carried with a workspace; nothing enforces them here.
struct QuotaLimit {
    std::optional<qint64> maxSize;
    std::optional<qint64> maxFileCount;
    std::optional<qint64> maxFileSize;
    qint64 warningThreshold = 80;  // percent

    static QuotaLimit fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const QuotaLimit&) const = default;
};

// A named folder in which one account's agents work, as the registry stores it. Reading is
// strict where a key is required ("id", "name", "physicalPath", "createdAt", "modifiedAt"):
// JsonTypeError names the key; the other keys fall back to their defaults, and a "type" or
// "status" naming no value reads as userDefined or ready.
struct Workspace {
    // The registry's counters of a workspace (the workspace file model has its own
    // WorkspaceStatistics record with other counts).
    struct Statistics {
        qint64 fileCount = 0;
        qint64 directoryCount = 0;
        qint64 totalSize = 0;
        qint64 aiGeneratedCount = 0;
        std::optional<QDateTime> lastScanTime;

        static Statistics fromJson(const framework::Json& j);
        framework::Json toJson() const;
        bool operator==(const Statistics&) const = default;
    };

    QString id;
    QString name;
    WorkspaceType type = WorkspaceType::userDefined;
    QString physicalPath;
    bool isExternal = false;
    WorkspaceStatus status = WorkspaceStatus::ready;
    QDateTime createdAt;
    QDateTime modifiedAt;
    std::optional<QDateTime> lastAccessedAt;
    framework::Json metadata = framework::Json::object();
    // In the order of the stored object.
    std::vector<std::pair<QString, WorkspaceSubdir>> subdirectories;
    QuotaLimit quota;
    Statistics statistics;
    std::optional<QString> clientId;
    QList<QString> tags;

    static Workspace fromJson(const framework::Json& j);
    // All fifteen keys, null for a missing lastAccessedAt or clientId.
    framework::Json toJson() const;
    // "Workspace(id: …, name: …, type: WorkspaceType.…, path: …)".
    QString toString() const;
    // Workspaces are the same workspace when their ids are.
    bool operator==(const Workspace& other) const { return id == other.id; }
};

}  // namespace velmora

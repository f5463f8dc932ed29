#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "framework/core/json/json.h"

namespace agent_benches {

// "project.json": binds a workspace folder to one research project.
struct ScholarProjectManifest {
    static constexpr qint64 kLayoutVersion = 1;

    qint64 schemaVersion = 1;
    qint64 projectId = 0;
    QString projectName;  // trimmed at binding time
    qint64 accountId = 0;
    QDateTime boundAt;  // UTC
    qint64 layoutVersion = kLayoutVersion;

    // Throws ScholarWorkspaceException "scholar.workspace.project_manifest_invalid" when a key
    // is missing or mistyped (integers must be JSON integers) or boundAt is no ISO-8601 time.
    static ScholarProjectManifest fromJson(const framework::Json& j);
    framework::Json toJson() const;
    // The file's bytes: two-space indented JSON and one line feed.
    QByteArray toFileBytes() const;
    bool operator==(const ScholarProjectManifest&) const = default;
};

}  // namespace agent_benches

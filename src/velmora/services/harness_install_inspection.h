#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace velmora {

// The last-sync record a debug page shows for one Murn.
struct HarnessSyncStatusRecord {
    QString operationId;
    bool notModified = false;
    std::optional<QString> manifestVersion;
    qint64 installed = 0;
    qint64 skipped = 0;
    qint64 failed = 0;
    QString result = QStringLiteral("UNKNOWN");
    std::optional<QString> errorCode;
    std::optional<QString> errorMessage;
    QDateTime updatedAt;

    // Lenient: counts may be texts (else 0), empty texts are absent, "result" defaults to
    // "UNKNOWN", a missing or unparsable "updatedAt" is the epoch in local time.
    static HarnessSyncStatusRecord fromJson(const framework::Json& json);
    // The ten keys in order, "updatedAt" as ISO-8601 text.
    framework::Json toJson() const;
};

enum class HarnessPackageInstallKind { plugin, skill, scenario };

enum class HarnessPackageInstallStatus {
    installed,
    stale,
    pending,
    skipped,
    disabled,
    noUrl,
    orphaned,
    error,
};

// One manifest item compared with its record and the disk.
struct HarnessPackageInstallSnapshot {
    HarnessPackageInstallKind kind = HarnessPackageInstallKind::plugin;
    QString id;
    QString version;
    QString sha256;
    QString packageUrl;
    std::optional<QString> installPath;
    bool exists = false;
    bool stateMatches = false;
    bool pathWithinRoot = false;
    HarnessPackageInstallStatus status = HarnessPackageInstallStatus::pending;
    QString reason;
};

// What the debug page shows of one Murn's packages.
struct HarnessMurnInstallSnapshot {
    QString installStateKey;
    std::optional<QString> manifestVersion;
    bool notModified = false;
    std::optional<QString> manifestError;
    QString pluginsDir;
    QString skillsDir;
    QString scenariosDir;
    std::optional<HarnessSyncStatusRecord> lastSync;
    QList<HarnessPackageInstallSnapshot> plugins;
    QList<HarnessPackageInstallSnapshot> skills;
    QList<HarnessPackageInstallSnapshot> scenarios;

    int installedCount() const;
    int staleCount() const;
    int pendingCount() const;
    // skipped, disabled and noUrl together
    int skippedCount() const;
    int orphanedCount() const;
    int errorCount() const;

private:
    int countOf(std::initializer_list<HarnessPackageInstallStatus> statuses) const;
};

}  // namespace velmora

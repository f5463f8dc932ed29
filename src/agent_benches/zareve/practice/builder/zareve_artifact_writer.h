#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>
#include <stdexcept>

#include "agent_benches/zareve/practice/zareve_diagnostic.h"
#include "framework/core/json/json.h"

namespace velmora {

struct ZareveSourceBundle;

// A refused release build.
class ZareveArtifactException : public std::runtime_error {
public:
    explicit ZareveArtifactException(const QString& message)
        : std::runtime_error(("ZareveArtifactException: " + message).toStdString()) {}
};

enum class ZareveBuildProfile { development };

// The release manifest ("manifest.json").
struct ZareveBuildManifest {
    QString releaseId;
    std::optional<QString> baseReleaseId;
    qint64 schemaVersion = 0;
    qint64 datasetVersion = 0;
    QString ruleCompilerVersion;
    int resourceCount = 0;
    int relationCount = 0;
    int ruleCount = 0;
    int evidenceDocumentCount = 0;
    int evidenceSectionCount = 0;
    QString databaseSha256;
    QString sourceCommit;
    QString releasedAt;
    QString minClientVersion;
    ZareveBuildProfile profile = ZareveBuildProfile::development;

    framework::Json toJson() const;
    bool operator==(const ZareveBuildManifest&) const = default;
};

struct ZareveBuildResult {
    QString databasePath;
    ZareveBuildManifest manifest;
    ZareveValidationReport report;
};

// Builds a release directory: "zareve.db", "manifest.json", "zareve.db.sha256",
// "validation-report.json" and "build-info.json", assembled in a hidden sibling and renamed into
// place whole, so the directory appears complete or not at all. A build removes the hidden
// folders that killed builds left in the same parent (".<name>.tmp-<hex>", none that a build of
// this process is still using).
class ZareveArtifactWriter {
public:
    // One worker job with its own connections. Throws ZareveArtifactException, or what the
    // compile or the final check throws.
    QCoro::Task<ZareveBuildResult> build(ZareveSourceBundle bundle, QString outputDirectory) const;
};

}  // namespace velmora

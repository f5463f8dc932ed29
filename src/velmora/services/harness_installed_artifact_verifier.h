#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

#include "models/harness/harness_package_kind.h"

namespace velmora {

enum class HarnessArtifactIntegrity {
    valid,
    missingDirectory,
    missingEntryFile,
    identityMismatch,
    outsideExpectedRoot,
    invalidState,
};

// The value's name ("missingEntryFile"), as the sync reports it.
QString harnessArtifactIntegrityName(HarnessArtifactIntegrity integrity);

struct HarnessArtifactVerification {
    HarnessArtifactIntegrity integrity = HarnessArtifactIntegrity::valid;
};

// Whether an installed package is where it belongs and is the package it claims to be. Looks at
// the file system only and changes nothing; never fails (read and decode errors are
// identityMismatch). Reads on the calling thread.
class HarnessInstalledArtifactVerifier {
public:
    // The package must sit exactly at rootDirectory/packageId (kb: /packageId/expectedVersion),
    // at `installPath` when one is given, and pass the kind's check.
    QCoro::Task<HarnessArtifactVerification> verify(QString rootDirectory, QString packageId,
                                                    models::HarnessPackageKind kind,
                                                    std::optional<QString> installPath,
                                                    std::optional<QString> expectedVersion) const;

    // The kind's check on `directory`, whose installed folder name is `installName` (the staged
    // copy of an installer is checked under the name it will get): plugin.json naming packageId
    // (and expectedVersion when given); SKILL.md in a folder named packageId; a SCENARIO.md the
    // loader reads as packageId (at expectedVersion when given); for a knowledge base, any regular
    // file below (links not followed).
    static HarnessArtifactIntegrity checkPackage(models::HarnessPackageKind kind,
                                                 const QString& packageId, const QString& directory,
                                                 const QString& installName,
                                                 const std::optional<QString>& expectedVersion);
};

}  // namespace velmora

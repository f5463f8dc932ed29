#pragma once

#include <QString>
#include <QStringList>

#include "agent_benches/zareve/authoring/zareve_authoring_protocol.h"
#include "agent_benches/zareve/authoring/zareve_authoring_sync.h"
#include "agent_benches/zareve/production/zareve_production_batch.h"

namespace agent_benches {

// What the host is asked to build into a local database candidate.
struct ZareveAuthoringCandidateBuildRequest {
    ZareveAuthoringDelivery delivery;
    qint64 localRevision = 0;
    QString localDigest;
    ZareveAuthoringSyncBinding binding;
};

// One built local database candidate.
struct ZareveAuthoringCandidateBuildArtifact {
    qint64 localRevision = 0;
    QString localDigest;
    ZareveArtifactRef sourceBundle;
    ZareveArtifactRef sqlite;
    QString databaseSha256;
    qint64 resourceCount = 0;
    QStringList diagnostics;

    bool operator==(const ZareveAuthoringCandidateBuildArtifact&) const = default;
};

}  // namespace agent_benches

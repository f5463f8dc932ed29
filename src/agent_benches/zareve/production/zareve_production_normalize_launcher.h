#pragma once

#include <QCoroTask>
#include <QString>

#include "agent_benches/zareve/production/zareve_production_batch.h"
#include "framework/core/json/json.h"

namespace agent_benches {

class PipelineJobPort;
class ZareveProductionBatchRecorder;

// The fields of a normalize job request that the host chooses.
struct ZareveNormalizeJobTemplate {
    QString projectId;
    QString specialtyProfile;
    QString pipelineId;
    QString pipelineVersion;
    Json parameters = Json::object();
};

// "sha256:" and the SHA-256 of the compact JSON array of the references.
QString zareveNormalizeInputDigest(const QList<ZareveArtifactRef>& refs);

// Starts a normalize job over the accepted sources of the current batch.
class ZareveProductionNormalizeLauncher {
public:
    ZareveProductionNormalizeLauncher(PipelineJobPort* port, ZareveNormalizeJobTemplate job);
    // The job id; the recorder's requireAcceptedSourceRefs failures end it.
    QCoro::Task<QString> start(const ZareveProductionBatchRecorder& recorder);

private:
    PipelineJobPort* _port;
    ZareveNormalizeJobTemplate _job;
};

// Starts a normalize job over one approved source set.
class ZareveGenericSourceNormalizeLauncher {
public:
    ZareveGenericSourceNormalizeLauncher(PipelineJobPort* port, ZareveNormalizeJobTemplate job);
    // Throws ZareveArgumentError "zareve_source_review.approved_ref_invalid" for a reference
    // that is not an approved set.
    QCoro::Task<QString> start(ZareveArtifactRef approvedArtifact);

private:
    PipelineJobPort* _port;
    ZareveNormalizeJobTemplate _job;
};

}  // namespace agent_benches

#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "scenario/zareve/zareve_production_batch.h"

namespace scenario {

// One event of a pipeline job ("zareve-pipeline-event/v1"). `stage` is the stage's wire name;
// the normalize job reports "normalize".
struct PipelineJobEvent {
    QString jobId;
    qint64 sequence = 0;
    QString stage;
    ZarevePipelineJobStatus status = ZarevePipelineJobStatus::queued;
    QString occurredAt;
    QList<ZareveArtifactRef> artifactRefs;
    std::optional<QString> errorCode;
};

}  // namespace scenario

#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>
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

// A pipeline job request ("zareve-pipeline-job/v1").
struct PipelineJobSpec {
    QString projectId;
    QString specialtyProfile;
    QString pipelineId;
    QString pipelineVersion;
    QString inputDigest;
    QString idempotencyKey;
    QList<ZareveArtifactRef> inputRefs;
    Json parameters = Json::object();
};

// The events of one job after a sequence, as they come. Destroying it cancels the subscription.
class PipelineJobEventStream : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void received(const scenario::PipelineJobEvent& event);
    void failed(const QString& message);
};

// Where pipeline jobs run.
class PipelineJobPort {
public:
    virtual ~PipelineJobPort() = default;
    // The job id.
    virtual QCoro::Task<QString> start(PipelineJobSpec spec) = 0;
    // The job's latest event.
    virtual QCoro::Task<PipelineJobEvent> get(QString jobId) = 0;
    virtual std::unique_ptr<PipelineJobEventStream> events(const QString& jobId,
                                                           qint64 afterSequence) = 0;
};

}  // namespace scenario

#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "agent_benches/zareve/production/zareve_production_batch.h"

namespace agent_benches {

// The version a pipeline job request carries.
inline constexpr const char* kZarevePipelineJobSchema = "zareve-pipeline-job/v1";
// The most input references one job takes.
inline constexpr qsizetype kZarevePipelineJobMaxInputRefs = 25;
// The failure of every call of the desktop's job port.
inline const QString kZarevePipelineRemoteUnavailable =
    QStringLiteral("zareve_pipeline_remote_unavailable");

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

    // "zareve-pipeline-event/v1"; an absent error code as null.
    Json toJson() const;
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

    // "zareve-pipeline-job/v1", in its key order.
    Json toJson() const;
    // Strict: exactly the nine keys. Throws ZareveFormatError ("unsupported PipelineJobSpec
    // version", "job parameters contain protected fields", "pipeline input references invalid"
    // or a field reader's message).
    static PipelineJobSpec fromJson(const Json& value);
    bool operator==(const PipelineJobSpec&) const = default;
};

// The events of one job after a sequence, as they come. Destroying it cancels the subscription.
class PipelineJobEventStream : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void received(const agent_benches::PipelineJobEvent& event);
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

// The desktop's job port: no local pipeline runs there. Every call fails with
// framework::StateError "zareve_pipeline_remote_unavailable".
class UnavailablePipelineJobPort : public PipelineJobPort {
public:
    QCoro::Task<QString> start(PipelineJobSpec spec) override;
    QCoro::Task<PipelineJobEvent> get(QString jobId) override;
    // Reports the failure once the caller has connected, then stays silent.
    std::unique_ptr<PipelineJobEventStream> events(const QString& jobId,
                                                   qint64 afterSequence) override;
};

}  // namespace agent_benches

#include "agent_benches/zareve/production/zareve_pipeline_job.h"

#include <QSet>
#include <QTimer>

#include "agent_benches/zareve/common/zareve_bench_errors.h"
#include "agent_benches/zareve/common/zareve_fields.h"
#include "framework/core/errors.h"

namespace agent_benches {

namespace {

constexpr auto kEventSchema = "zareve-pipeline-event/v1";

const QSet<QString>& protectedJobParameterKeys() {
    static const QSet<QString> keys = {"authorId",     "domainReviewer",  "evidenceLicenseReviewer",
                                       "reviewStatus", "lifecycleStatus", "published",
                                       "approved",     "workspacePath",   "runId",
                                       "sessionId",    "patientId",       "clinicalId",
                                       "userId"};
    return keys;
}

Json jobRefsJson(const QList<ZareveArtifactRef>& refs) {
    Json list = Json::array();
    for (const ZareveArtifactRef& ref : refs) list.push_back(ref.toJson());
    return list;
}

}  // namespace

Json PipelineJobEvent::toJson() const {
    Json j = Json::object();
    j["schemaVersion"] = kEventSchema;
    j["jobId"] = jobId;
    j["sequence"] = sequence;
    j["stage"] = stage;
    j["status"] = zareveWireName(status);
    j["occurredAt"] = occurredAt;
    j["artifactRefs"] = jobRefsJson(artifactRefs);
    j["errorCode"] = errorCode ? Json(*errorCode) : Json(nullptr);
    return j;
}

Json PipelineJobSpec::toJson() const {
    Json j = Json::object();
    j["schemaVersion"] = kZarevePipelineJobSchema;
    j["projectId"] = projectId;
    j["specialtyProfile"] = specialtyProfile;
    j["pipelineId"] = pipelineId;
    j["pipelineVersion"] = pipelineVersion;
    j["inputDigest"] = inputDigest;
    j["idempotencyKey"] = idempotencyKey;
    j["inputRefs"] = jobRefsJson(inputRefs);
    j["parameters"] = parameters;
    return j;
}

PipelineJobSpec PipelineJobSpec::fromJson(const Json& value) {
    const Json object = zareve_fields::object(
        value, {{"schemaVersion", "projectId", "specialtyProfile", "pipelineId", "pipelineVersion",
                 "inputDigest", "idempotencyKey", "inputRefs", "parameters"}});
    const Json& schema = object.at("schemaVersion");
    if (!schema.is_string() || schema.get<std::string>() != kZarevePipelineJobSchema)
        throw ZareveFormatError(QStringLiteral("unsupported PipelineJobSpec version"));
    const Json& parameters = zareve_fields::object(object.at("parameters"));
    for (auto it = parameters.begin(); it != parameters.end(); ++it) {
        if (protectedJobParameterKeys().contains(QString::fromStdString(it.key())))
            throw ZareveFormatError(QStringLiteral("job parameters contain protected fields"));
    }
    PipelineJobSpec spec;
    const Json& refs = zareve_fields::list(object, "inputRefs");
    QSet<QString> ids;
    for (const Json& ref : refs) {
        spec.inputRefs.append(ZareveArtifactRef::fromJson(ref));
        ids.insert(spec.inputRefs.last().id);
    }
    if (refs.empty() || qsizetype(refs.size()) > kZarevePipelineJobMaxInputRefs ||
        ids.size() != spec.inputRefs.size())
        throw ZareveFormatError(QStringLiteral("pipeline input references invalid"));
    spec.projectId = zareve_fields::id(object, "projectId");
    spec.specialtyProfile = zareve_fields::id(object, "specialtyProfile");
    spec.pipelineId = zareve_fields::id(object, "pipelineId");
    spec.pipelineVersion = zareve_fields::text(object, "pipelineVersion");
    spec.inputDigest = zareve_fields::sha256(object, "inputDigest");
    spec.idempotencyKey = zareve_fields::id(object, "idempotencyKey");
    spec.parameters = parameters;
    return spec;
}

QCoro::Task<QString> UnavailablePipelineJobPort::start(PipelineJobSpec) {
    throw framework::StateError(kZarevePipelineRemoteUnavailable);
    co_return QString();
}

QCoro::Task<PipelineJobEvent> UnavailablePipelineJobPort::get(QString) {
    throw framework::StateError(kZarevePipelineRemoteUnavailable);
    co_return PipelineJobEvent();
}

std::unique_ptr<PipelineJobEventStream> UnavailablePipelineJobPort::events(const QString&, qint64) {
    auto stream = std::make_unique<PipelineJobEventStream>();
    PipelineJobEventStream* target = stream.get();
    QTimer::singleShot(0, target,
                       [target] { Q_EMIT target->failed(kZarevePipelineRemoteUnavailable); });
    return stream;
}

}  // namespace agent_benches

#include "agent_benches/zareve/authoring/zareve_authoring_job_tools.h"

#include <QRegularExpression>
#include <QSet>
#include <QTimer>

#include "agent_benches/agent_benches_logging.h"
#include "agent_benches/zareve/authoring/zareve_authoring_protocol.h"
#include "agent_benches/zareve/zareve_bench_errors.h"
#include "agent_benches/zareve/zareve_tool_schema.h"
#include "framework/core/errors.h"

namespace agent_benches {

namespace {

constexpr auto kJobSchema = "zareve-pipeline-job/v1";
constexpr auto kEventSchema = "zareve-pipeline-event/v1";
constexpr qsizetype kMaxJobInputRefs = 25;
const QString kRemoteUnavailable = QStringLiteral("zareve_pipeline_remote_unavailable");
const QString kPipelineNotAllowed = QStringLiteral("zareve_authoring.pipeline_request_not_allowed");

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

// A refusal of the pipeline tool, made directly so the failure code reaches the task bridge.
velmora::ToolExecutionResult pipelineRefusal(const QString& code, const QString& message) {
    velmora::ToolMetadata metadata;
    metadata.extra["error"] = true;
    metadata.extra["zareveTaskFailureCode"] = code;
    return velmora::ToolExecutionResult(message, code, metadata);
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
    j["schemaVersion"] = kJobSchema;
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
    if (!schema.is_string() || schema.get<std::string>() != kJobSchema)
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
    if (refs.empty() || qsizetype(refs.size()) > kMaxJobInputRefs ||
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
    throw framework::StateError(kRemoteUnavailable);
    co_return QString();
}

QCoro::Task<PipelineJobEvent> UnavailablePipelineJobPort::get(QString) {
    throw framework::StateError(kRemoteUnavailable);
    co_return PipelineJobEvent();
}

std::unique_ptr<PipelineJobEventStream> UnavailablePipelineJobPort::events(const QString&, qint64) {
    auto stream = std::make_unique<PipelineJobEventStream>();
    PipelineJobEventStream* target = stream.get();
    QTimer::singleShot(0, target, [target] { Q_EMIT target->failed(kRemoteUnavailable); });
    return stream;
}

ZareveGetJobTool::ZareveGetJobTool(std::shared_ptr<PipelineJobPort> jobPort)
    : _jobPort(std::move(jobPort)) {}

QString ZareveGetJobTool::id() const { return QStringLiteral("zareve_get_job"); }

QString ZareveGetJobTool::description() const {
    return QStringLiteral("Read the latest event for a local Zareve job.");
}

Json ZareveGetJobTool::inputSchema() const {
    return zareveToolObjectSchema(
        Json::array({"jobId"}),
        {{"jobId", {{"type", "string"}, {"pattern", "^[a-zA-Z0-9][a-zA-Z0-9._:-]*$"}}}});
}

bool ZareveGetJobTool::validateParameters(const Json& params) const {
    return params.is_object() && params.size() == 1 && params.contains("jobId") &&
           params.at("jobId").is_string();
}

QCoro::Task<velmora::ToolExecutionResult> ZareveGetJobTool::execute(Json params,
                                                                    velmora::ToolContext) {
    if (!validateParameters(params)) {
        co_return velmora::ToolExecutionResult::error(
            QStringLiteral("zareve_authoring.job_invalid"), QStringLiteral("任务参数无效"));
    }
    std::optional<PipelineJobEvent> event;
    try {
        QCoro::Task<PipelineJobEvent> latest = _jobPort->get(params.at("jobId").get<QString>());
        event = co_await std::move(latest);
    } catch (const std::exception& e) {
        qCInfo(lcAgentBenches).noquote() << QStringLiteral("Zareve job unavailable: ") + e.what();
    }
    if (!event) {
        co_return velmora::ToolExecutionResult::error(
            QStringLiteral("zareve_authoring.job_not_found"), QStringLiteral("任务不可用"));
    }
    co_return velmora::ToolExecutionResult::success(QString::fromStdString(event->toJson().dump()),
                                                    QStringLiteral("资料任务状态"));
}

ZareveRunPipelineTool::ZareveRunPipelineTool(std::shared_ptr<PipelineJobPort> jobPort)
    : _jobPort(std::move(jobPort)) {}

QString ZareveRunPipelineTool::id() const { return QStringLiteral("zareve_run_pipeline"); }

QString ZareveRunPipelineTool::description() const {
    return QStringLiteral("Start an allow-listed local Zareve validation job.");
}

Json ZareveRunPipelineTool::inputSchema() const {
    const Json digest = {{"type", "string"}, {"pattern", "^sha256:[a-f0-9]{64}$"}};
    const Json ref = zareveToolObjectSchema({"id", "digest"},
                                            {{"id", {{"type", "string"}}}, {"digest", digest}});
    Json properties = Json::object();
    properties["schemaVersion"] = {{"const", kJobSchema}};
    properties["projectId"] = {{"type", "string"}};
    properties["specialtyProfile"] = {{"type", "string"}};
    properties["pipelineId"] = {{"type", "string"}, {"pattern", "^[a-z][a-z0-9-]{0,127}$"}};
    properties["pipelineVersion"] = {{"type", "string"}, {"pattern", "^[0-9]+\\.[0-9]+\\.[0-9]+$"}};
    properties["inputDigest"] = digest;
    properties["idempotencyKey"] = {{"type", "string"}};
    properties["inputRefs"] = {
        {"type", "array"}, {"minItems", 1}, {"maxItems", kMaxJobInputRefs}, {"items", ref}};
    properties["parameters"] = {{"type", "object"}, {"additionalProperties", false}};
    Json required = Json::array();
    for (auto it = properties.begin(); it != properties.end(); ++it) required.push_back(it.key());
    return zareveToolObjectSchema(std::move(required), std::move(properties));
}

bool ZareveRunPipelineTool::validateParameters(const Json& params) const {
    try {
        PipelineJobSpec::fromJson(params);
        return true;
    } catch (const ZareveFormatError&) {
        return false;
    }
}

QCoro::Task<velmora::ToolExecutionResult> ZareveRunPipelineTool::execute(Json params,
                                                                         velmora::ToolContext) {
    std::optional<QString> jobId;
    std::optional<velmora::ToolExecutionResult> refusal;
    try {
        QCoro::Task<QString> started = _jobPort->start(PipelineJobSpec::fromJson(params));
        jobId = co_await std::move(started);
    } catch (const framework::StateError& e) {
        refusal =
            QString::fromUtf8(e.what()) == kRemoteUnavailable
                ? pipelineRefusal(kRemoteUnavailable, QStringLiteral("当前资料任务不可启动"))
                : pipelineRefusal(kPipelineNotAllowed, QStringLiteral("当前资料任务不可启动"));
    } catch (const std::exception&) {
        refusal = pipelineRefusal(kPipelineNotAllowed, QStringLiteral("无法启动资料任务"));
    }
    if (refusal) co_return std::move(*refusal);
    co_return velmora::ToolExecutionResult::success(
        QString::fromStdString(Json{{"jobId", *jobId}}.dump()),
        QStringLiteral("本地校验任务已启动"));
}

}  // namespace agent_benches

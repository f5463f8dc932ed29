#include "agent_benches/zareve/authoring/zareve_authoring_job_tools.h"

#include <QRegularExpression>

#include "agent_benches/agent_benches_logging.h"
#include "agent_benches/zareve/authoring/zareve_authoring_protocol.h"
#include "agent_benches/zareve/common/zareve_bench_errors.h"
#include "agent_benches/zareve/common/zareve_tool_schema.h"
#include "framework/core/errors.h"

namespace agent_benches {

namespace {

const QString kPipelineNotAllowed = QStringLiteral("zareve_authoring.pipeline_request_not_allowed");

// A refusal of the pipeline tool, made directly so the failure code reaches the task bridge.
velmora::ToolExecutionResult pipelineRefusal(const QString& code, const QString& message) {
    velmora::ToolMetadata metadata;
    metadata.extra["error"] = true;
    metadata.extra["zareveTaskFailureCode"] = code;
    return velmora::ToolExecutionResult(message, code, metadata);
}

}  // namespace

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
    properties["schemaVersion"] = {{"const", kZarevePipelineJobSchema}};
    properties["projectId"] = {{"type", "string"}};
    properties["specialtyProfile"] = {{"type", "string"}};
    properties["pipelineId"] = {{"type", "string"}, {"pattern", "^[a-z][a-z0-9-]{0,127}$"}};
    properties["pipelineVersion"] = {{"type", "string"}, {"pattern", "^[0-9]+\\.[0-9]+\\.[0-9]+$"}};
    properties["inputDigest"] = digest;
    properties["idempotencyKey"] = {{"type", "string"}};
    properties["inputRefs"] = {{"type", "array"},
                               {"minItems", 1},
                               {"maxItems", kZarevePipelineJobMaxInputRefs},
                               {"items", ref}};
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
            QString::fromUtf8(e.what()) == kZarevePipelineRemoteUnavailable
                ? pipelineRefusal(kZarevePipelineRemoteUnavailable,
                                  QStringLiteral("当前资料任务不可启动"))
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

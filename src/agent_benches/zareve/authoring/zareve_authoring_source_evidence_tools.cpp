#include "agent_benches/zareve/authoring/zareve_authoring_source_evidence_tools.h"

#include <functional>
#include <optional>

#include "agent_benches/zareve/common/zareve_bench_errors.h"
#include "agent_benches/zareve/common/zareve_tool_schema.h"
#include "agent_benches/zareve/sources/zareve_source_evidence.h"
#include "agent_benches/zareve/sources/zareve_source_provider_router.h"

namespace agent_benches {

namespace {

QString sourceFailureTitle(ZareveSourceFailureCode code) {
    switch (code) {
        case ZareveSourceFailureCode::providerUnconfigured:
            return QStringLiteral("来源 provider 未配置");
        case ZareveSourceFailureCode::budgetExceeded:
            return QStringLiteral("本次来源检索预算已用尽");
        case ZareveSourceFailureCode::unauthorized:
            return QStringLiteral("来源 provider 拒绝访问");
        case ZareveSourceFailureCode::rateLimited:
            return QStringLiteral("来源 provider 请求受限");
        case ZareveSourceFailureCode::timeout:
            return QStringLiteral("来源 provider 请求超时");
        case ZareveSourceFailureCode::transport:
            return QStringLiteral("来源 provider 传输失败");
        case ZareveSourceFailureCode::hitUnavailable:
            return QStringLiteral("候选来源已失效或不属于当前项目");
        case ZareveSourceFailureCode::fetchDenied:
            return QStringLiteral("来源获取被安全策略拒绝");
        case ZareveSourceFailureCode::metadataOnlySource:
            return QStringLiteral("该来源仅有元数据，不能作为全文提取");
        case ZareveSourceFailureCode::extractionFailed:
            return QStringLiteral("证据提取失败");
    }
    return {};
}

velmora::ToolExecutionResult sourceInputInvalid() {
    return velmora::ToolExecutionResult::error(
        QStringLiteral("zareve_authoring.source_input_invalid"),
        QStringLiteral("来源工具参数无效"));
}

velmora::ToolExecutionResult sourceFailure(const ZareveSourceException& e) {
    return velmora::ToolExecutionResult::error(
        QStringLiteral("zareve_authoring.source_") + zareveWireName(e.code()),
        sourceFailureTitle(e.code()));
}

Json sourceProviderIdSchema(const QStringList& providerIds) {
    Json ids = Json::array();
    for (const QString& id : providerIds) ids.push_back(id);
    return {{"enum", ids}};
}

// A format or argument error, from the arguments or from a provider's reply, tells the model its
// call was wrong; a source failure names its code; anything else passes on.
template <class Result>
QCoro::Task<velmora::ToolExecutionResult> answerSourceCall(
    QCoro::Task<Result> call, std::function<velmora::ToolExecutionResult(const Result&)> success) {
    std::optional<Result> result;
    std::optional<velmora::ToolExecutionResult> failure;
    try {
        result = co_await std::move(call);
    } catch (const ZareveSourceException& e) {
        failure = sourceFailure(e);
    } catch (const ZareveFormatError&) {
        failure = sourceInputInvalid();
    } catch (const ZareveArgumentError&) {
        failure = sourceInputInvalid();
    }
    if (failure) co_return std::move(*failure);
    co_return success(*result);
}

template <class Request>
bool sourceRequestReads(const Json& params) {
    try {
        Request::fromJson(params);
        return true;
    } catch (const ZareveFormatError&) {
        return false;
    } catch (const ZareveArgumentError&) {
        return false;
    }
}

template <class Request>
std::optional<Request> readSourceRequest(const Json& params) {
    try {
        return Request::fromJson(params);
    } catch (const ZareveFormatError&) {
        return std::nullopt;
    } catch (const ZareveArgumentError&) {
        return std::nullopt;
    }
}

}  // namespace

ZareveSearchSourcesTool::ZareveSearchSourcesTool(std::shared_ptr<ZareveSourceProviderRouter> router,
                                                 QStringList providerIds)
    : _router(std::move(router)), _providerIds(zareveNormalizeProviderIds(providerIds)) {}

QString ZareveSearchSourcesTool::id() const { return QStringLiteral("zareve_search_sources"); }

QString ZareveSearchSourcesTool::description() const {
    return QStringLiteral(
        "Search an allow-listed evidence provider and return discovery metadata only.");
}

Json ZareveSearchSourcesTool::inputSchema() const {
    Json properties = Json::object();
    properties["providerId"] = sourceProviderIdSchema(_providerIds);
    properties["query"] = {{"type", "string"}, {"minLength", 1}, {"maxLength", 500}};
    properties["limit"] = {{"type", "integer"}, {"minimum", 1}, {"maximum", 50}};
    properties["cursor"] = {{"type", {"string", "null"}}, {"maxLength", 512}};
    properties["freshness"] = {{"enum", {"noLimit", "oneDay", "oneWeek", "oneMonth", "oneYear"}}};
    properties["site"] = {{"type", {"string", "null"}},
                          {"maxLength", 253},
                          {"pattern", "^(?:[a-z0-9](?:[a-z0-9-]{0,61}[a-z0-9])?\\.)+[a-z]{2,63}$"}};
    return zareveToolObjectSchema({"providerId", "query", "limit", "cursor", "freshness", "site"},
                                  std::move(properties));
}

bool ZareveSearchSourcesTool::validateParameters(const Json& params) const {
    return sourceRequestReads<ZareveSourceSearchRequest>(params);
}

QCoro::Task<velmora::ToolExecutionResult> ZareveSearchSourcesTool::execute(
    Json params, velmora::ToolContext context) {
    auto request = readSourceRequest<ZareveSourceSearchRequest>(params);
    if (!request) co_return sourceInputInvalid();
    // Held by the call, so a toolset dropped meanwhile cannot free the router under it.
    const std::shared_ptr<ZareveSourceProviderRouter> router = _router;
    QCoro::Task<velmora::ToolExecutionResult> answering = answerSourceCall<ZareveSourceSearchPage>(
        router->search(std::move(*request), context.cancel),
        [](const ZareveSourceSearchPage& page) {
            const QString title =
                page.items.isEmpty()
                    ? QStringLiteral("检索无匹配结果")
                    : QStringLiteral("检索到 %1 条候选来源").arg(page.items.size());
            return velmora::ToolExecutionResult::success(
                QString::fromStdString(page.toJson().dump()), title);
        });
    co_return co_await std::move(answering);
}

ZareveFetchSourceTool::ZareveFetchSourceTool(std::shared_ptr<ZareveSourceProviderRouter> router,
                                             QStringList providerIds)
    : _router(std::move(router)), _providerIds(zareveNormalizeProviderIds(providerIds)) {}

QString ZareveFetchSourceTool::id() const { return QStringLiteral("zareve_fetch_source"); }

QString ZareveFetchSourceTool::description() const {
    return QStringLiteral(
        "Fetch only a host-cached discovery candidate into the current project staging area.");
}

Json ZareveFetchSourceTool::inputSchema() const {
    Json properties = Json::object();
    properties["providerId"] = sourceProviderIdSchema(_providerIds);
    properties["hitId"] = {{"type", "string"}, {"pattern", "^[a-zA-Z0-9][a-zA-Z0-9._:-]*$"}};
    return zareveToolObjectSchema({"providerId", "hitId"}, std::move(properties));
}

bool ZareveFetchSourceTool::validateParameters(const Json& params) const {
    return sourceRequestReads<ZareveSourceFetchRequest>(params);
}

QCoro::Task<velmora::ToolExecutionResult> ZareveFetchSourceTool::execute(
    Json params, velmora::ToolContext context) {
    auto request = readSourceRequest<ZareveSourceFetchRequest>(params);
    if (!request) co_return sourceInputInvalid();
    const std::shared_ptr<ZareveSourceProviderRouter> router = _router;
    QCoro::Task<velmora::ToolExecutionResult> answering = answerSourceCall<ZareveFetchedSource>(
        router->fetch(std::move(*request), context.cancel), [](const ZareveFetchedSource& fetched) {
            const QString title = fetched.availability == ZareveSourceAvailability::metadataOnly
                                      ? QStringLiteral("已冻结来源元数据")
                                      : QStringLiteral("已冻结候选原件与机械提取文本");
            return velmora::ToolExecutionResult::success(
                QString::fromStdString(fetched.toJson().dump()), title);
        });
    co_return co_await std::move(answering);
}

}  // namespace agent_benches

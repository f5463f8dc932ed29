#include "quintarel/tools/session_search_tool.h"

#include <algorithm>
#include <memory>

#include "framework/core/errors.h"
#include "framework/platform/service_locator.h"
#include "quintarel/quintarel_logging.h"
#include "quintarel/services/learning/murn_session_search.h"
#include "quintarel/tools/personal_tool_answers.h"
#include "velmora/core/murn/murn_tool_context.h"

namespace quintarel {

namespace json = framework::json;
using velmora::MurnToolContext;
using velmora::ToolExecutionResult;

namespace {

const QString kSessionSearchTitle = QStringLiteral("session_search");

}  // namespace

QString SessionSearchTool::id() const { return kSessionSearchTitle; }

QString SessionSearchTool::description() const {
    return QStringLiteral(
        "在历史会话中搜索与当前问题相关的经验和知识。\n\n"
        "使用全文检索（FTS5）在当前工作区（Murn）的所有历史对话中查找语义相关内容，\n"
        "返回按相关度排序的历史摘录，帮助 AI 参考过去的解决方案和经验。\n\n"
        "适合在以下情况使用：\n- 用户询问之前讨论过的话题或问题\n- 处理重复性工作流时参考历史步骤\n"
        "- 排查已解决过的类似问题\n- 需要了解用户偏好或之前的决策");
}

Json SessionSearchTool::inputSchema() const {
    Json properties = Json::object();
    properties["query"] = {
        {"type", "string"},
        {"description",
         "搜索关键词，支持多个词语（空格分隔）。例如：\"HIS 导入失败\"、\"报告格式 患者评估\""}};
    properties["limit"] = {{"type", "integer"},
                           {"description", "返回的最大历史会话数量，默认为 5，最大 10。"},
                           {"minimum", 1},
                           {"maximum", 10},
                           {"default", 5}};
    return Json{{"type", "object"}, {"properties", properties}, {"required", {"query"}}};
}

bool SessionSearchTool::validateParameters(const Json& params) const {
    const std::optional<QString> query = json::optString(params, "query");
    return query && !query->trimmed().isEmpty();
}

QCoro::Task<ToolExecutionResult> SessionSearchTool::execute(Json params, velmora::ToolContext) {
    const QString query = json::stringOr(params, "query", QString()).trimmed();
    if (query.isEmpty())
        co_return ToolExecutionResult::error(QStringLiteral("query 不能为空"), kSessionSearchTitle);
    const int limit =
        int(std::clamp<qint64>(json::optWholeInt(params, "limit").value_or(5), 1, 10));

    framework::ServiceLocator& locator = framework::getIt();
    if (!locator.isRegistered<MurnSessionSearch>()) {
        qCDebug(lcQuintarel) << "SessionSearchTool: SessionFTSService not registered, skipping";
        co_return ToolExecutionResult(kSessionSearchTitle,
                                      QStringLiteral("（历史检索服务未初始化）"));
    }
    if (!locator.isRegistered<MurnToolContext>()) {
        qCDebug(lcQuintarel) << "SessionSearchTool: no MurnToolContext, skipping";
        co_return ToolExecutionResult(kSessionSearchTitle,
                                      QStringLiteral("（无 Murn 上下文，跳过历史检索）"));
    }
    const std::shared_ptr<MurnSessionSearch> service = locator.get<MurnSessionSearch>();
    const QString murnId = locator.get<MurnToolContext>()->murnId;
    try {
        QCoro::Task<QList<ExperienceSummary>> search = service->search(murnId, query, limit);
        const QList<ExperienceSummary> summaries = co_await std::move(search);
        if (summaries.isEmpty()) {
            co_return ToolExecutionResult(kSessionSearchTitle,
                                          QStringLiteral("（未找到与") + inQuotes(query) +
                                              QStringLiteral("相关的历史经验）"));
        }
        const QString block = MurnSessionSearch::buildExperienceContextBlock(summaries);
        qCDebug(lcQuintarel).noquote()
            << QStringLiteral("SessionSearchTool: found %1 sessions for ").arg(summaries.size()) +
                   inQuotes(query);
        co_return ToolExecutionResult(
            kSessionSearchTitle + QStringLiteral(" (%1 条历史)").arg(summaries.size()), block);
    } catch (...) {
        const QString error = framework::errorText(std::current_exception());
        qCCritical(lcQuintarel).noquote() << "SessionSearchTool: search failed: " + error;
        co_return ToolExecutionResult::error(QStringLiteral("历史检索失败：") + error,
                                             kSessionSearchTitle);
    }
}

}  // namespace quintarel

#include "widgets/agent/agent_process_timeline.h"

#include "framework/constants/app_colors.h"

namespace widgets {

namespace {

const QColor kTeal = QColor::fromRgb(0x0E7490);
const QColor kGreen = QColor::fromRgb(0x1A7F37);
const QColor kAmber = QColor::fromRgb(0xB26A00);

}  // namespace

std::optional<AgentProcessTimelineEntry> AgentProcessTimelinePresenter::fromMessage(
    const models::AgentProcessMessage& message) {
    const QColor primary = framework::AppColors::mainColor();
    if (const auto* plan = message.dataAs<models::PlanFormulated>()) {
        const QString n = QString::number(plan->plan.actions.size());
        return AgentProcessTimelineEntry{QStringLiteral("call_split"),
                                         primary,
                                         QStringLiteral("任务规划"),
                                         n + QStringLiteral(" 个子任务 · 1 个目标"),
                                         false,
                                         QStringLiteral("plan:") + n};
    }
    if (message.dataAs<models::LlmResponse>()) {
        return AgentProcessTimelineEntry{
            QStringLiteral("smart_toy"),  primary, QStringLiteral("AI 完成"),
            QStringLiteral("已接收结果"), false,   QStringLiteral("llm-response:LlmResponse")};
    }
    if (message.dataAs<models::LlmRequest>()) {
        return AgentProcessTimelineEntry{
            QStringLiteral("auto_awesome"), kTeal, QStringLiteral("AI 执行中"), std::nullopt, true,
            QStringLiteral("llm-request")};
    }
    if (message.dataAs<models::GoalAchieved>()) {
        return AgentProcessTimelineEntry{
            QStringLiteral("flag"),       kGreen, QStringLiteral("目标达成"),
            QStringLiteral("任务已完成"), false,  QStringLiteral("goal-achieved")};
    }
    if (const auto* start = message.dataAs<models::ActionExecutionStart>()) {
        return AgentProcessTimelineEntry{
            QStringLiteral("play"),
            kAmber,
            QStringLiteral("子任务开始"),
            start->action.description,
            true,
            QStringLiteral("action-start:") + start->action.description};
    }
    if (const auto* result = message.dataAs<models::ActionExecutionResult>()) {
        return AgentProcessTimelineEntry{
            QStringLiteral("check_circle"),
            kGreen,
            QStringLiteral("子任务完成"),
            result->action.description,
            false,
            QStringLiteral("action-result:") + result->action.description};
    }
    return std::nullopt;
}

void AgentProcessTimelinePresenter::appendGrouped(QList<AgentProcessTimelineGroup>& groups,
                                                  AgentProcessTimelineEntry entry) {
    if (!groups.isEmpty() && groups.last().entry.groupKey == entry.groupKey) {
        ++groups.last().count;
        return;
    }
    groups.append({std::move(entry), 1});
}

QList<AgentProcessTimelineGroup> AgentProcessTimelinePresenter::groups(
    const QList<models::AgentProcessMessage>& processes) {
    QList<AgentProcessTimelineGroup> groups;
    for (const models::AgentProcessMessage& message : processes) {
        if (auto entry = fromMessage(message)) appendGrouped(groups, std::move(*entry));
    }
    return groups;
}

}  // namespace widgets

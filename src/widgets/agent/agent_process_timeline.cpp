#include "widgets/agent/agent_process_timeline.h"

#include <deque>
#include <limits>

#include "framework/constants/app_colors.h"

namespace widgets {

namespace {

const QColor kTeal = QColor::fromRgb(0x0E7490);
const QColor kGreen = QColor::fromRgb(0x1A7F37);
const QColor kAmber = QColor::fromRgb(0xB26A00);

// What an event's group key is made of, without building the text.
struct GroupKey {
    enum Kind { None, Plan, Response, Request, Goal, Start, Result } kind = None;
    const QString* text = nullptr;
    qsizetype actions = 0;

    bool operator==(const GroupKey& other) const {
        return kind == other.kind && actions == other.actions &&
               (!text || !other.text ? text == other.text : *text == *other.text);
    }
    bool active() const { return kind == Request || kind == Start; }
};

GroupKey keyOf(const models::AgentProcessMessage& message) {
    if (const auto* plan = message.dataAs<models::PlanFormulated>()) {
        return {GroupKey::Plan, nullptr, plan->plan.actions.size()};
    }
    if (message.dataAs<models::LlmResponse>()) return {GroupKey::Response};
    if (message.dataAs<models::LlmRequest>()) return {GroupKey::Request};
    if (message.dataAs<models::GoalAchieved>()) return {GroupKey::Goal};
    if (const auto* start = message.dataAs<models::ActionExecutionStart>()) {
        return {GroupKey::Start, &start->action.description};
    }
    if (const auto* result = message.dataAs<models::ActionExecutionResult>()) {
        return {GroupKey::Result, &result->action.description};
    }
    return {};
}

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

QList<AgentProcessTimelineGroup> AgentProcessTimelinePresenter::groups(
    const QList<models::AgentProcessMessage>& processes) {
    return summarize(processes, std::numeric_limits<int>::max()).lastGroups;
}

AgentProcessRunSummary AgentProcessTimelinePresenter::summarize(
    const QList<models::AgentProcessMessage>& processes, int keepLast) {
    struct Folded {
        const models::AgentProcessMessage* first;
        int count;
    };
    AgentProcessRunSummary summary;
    std::deque<Folded> last;
    GroupKey lastKey;
    for (const models::AgentProcessMessage& message : processes) {
        const GroupKey key = keyOf(message);
        if (key.kind == GroupKey::None) continue;
        summary.running = summary.running || key.active();
        if (!last.empty() && key == lastKey) {
            ++last.back().count;
            continue;
        }
        ++summary.groupCount;
        lastKey = key;
        last.push_back({&message, 1});
        if (int(last.size()) > keepLast) last.pop_front();
    }
    for (const Folded& group : last) {
        summary.lastGroups.append({*fromMessage(*group.first), group.count});
    }
    return summary;
}

}  // namespace widgets

#include <gtest/gtest.h>

#include <memory>

#include "agent_run_test_events.h"
#include "card_probe.h"
#include "widgets/agent/agent_process_bar.h"
#include "widgets/agent/agent_process_card.h"
#include "widgets/agent/agent_process_timeline.h"

namespace {

using namespace agent_cards_test;
using models::AgentProcessMessage;
using widgets::AgentProcessCard;
using widgets::AgentProcessTimelinePresenter;

struct TileSeen {
    QString title;
    int repeat;
    bool spinner;
    bool operator==(const TileSeen&) const = default;
};

QList<TileSeen> tilesOf(const AgentProcessCard& card) {
    QList<TileSeen> seen;
    for (const auto* tile : card.tiles()) {
        seen.append({tile->title(), tile->repeatCount(), tile->showsSpinner()});
    }
    return seen;
}

TEST(AgentProcessTimelineTest, EntriesByPayload) {
    struct Case {
        AgentProcessMessage event;
        QString title;
        std::optional<QString> detail;
        bool active;
        QString key;
    };
    const Case cases[] = {
        {planEvent(3), "任务规划", QStringLiteral("3 个子任务 · 1 个目标"), false, "plan:3"},
        {responseEvent(), "AI 完成", QStringLiteral("已接收结果"), false,
         "llm-response:LlmResponse"},
        {requestEvent(), "AI 执行中", std::nullopt, true, "llm-request"},
        {goalEvent("ProgressUpdateEvent"), "目标达成", QStringLiteral("任务已完成"), false,
         "goal-achieved"},
        {startEvent("检索文献"), "子任务开始", QStringLiteral("检索文献"), true,
         "action-start:检索文献"},
        {resultEvent("检索文献"), "子任务完成", QStringLiteral("检索文献"), false,
         "action-result:检索文献"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        const auto entry = AgentProcessTimelinePresenter::fromMessage(c.event);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->title, c.title);
        EXPECT_EQ(entry->detail, c.detail);
        EXPECT_EQ(entry->active, c.active);
        EXPECT_EQ(entry->groupKey, c.key);
    }
    EXPECT_EQ(AgentProcessTimelinePresenter::fromMessage(requestEvent())->color,
              QColor::fromRgb(0x0E7490));
    EXPECT_FALSE(AgentProcessTimelinePresenter::fromMessage(boundEvent("not an object")));
    EXPECT_FALSE(AgentProcessTimelinePresenter::fromMessage(processEvent("Other", nullptr)));
}

TEST(AgentProcessTimelineTest, OnlyAdjacentEntriesOfOneKeyFold) {
    const auto groupsOf = [](const QList<AgentProcessMessage>& events) {
        QList<int> counts;
        for (const auto& group : AgentProcessTimelinePresenter::groups(events)) {
            counts << group.count;
        }
        return counts;
    };
    EXPECT_EQ(groupsOf({requestEvent(), responseEvent(), requestEvent()}), (QList<int>{1, 1, 1}));
    EXPECT_EQ(groupsOf({startEvent("A"), startEvent("A"), startEvent("B")}), (QList<int>{2, 1}));
    EXPECT_EQ(groupsOf({goalEvent("ProgressUpdateEvent"), goalEvent()}), (QList<int>{2}));
    // A bound object adds nothing and does not break the run around it.
    EXPECT_EQ(groupsOf({responseEvent(), boundEvent({{"response", {{"content", "x"}}}}),
                        responseEvent()}),
              (QList<int>{2}));
}

TEST(AgentProcessCardTest, EmptyAndEntrylessRuns) {
    AgentProcessCard empty({}, 800);
    EXPECT_TRUE(empty.isEmptyState());
    EXPECT_TRUE(shownTexts(&empty).contains(QStringLiteral("暂无过程消息")));

    AgentProcessCard entryless({boundEvent("x"), processEvent("Other", nullptr)}, 800);
    EXPECT_FALSE(entryless.isEmptyState());
    EXPECT_EQ(entryless.groupCount(), 0);
    EXPECT_EQ(entryless.statusText(), QStringLiteral("已完成"));
    EXPECT_EQ(entryless.subtitleText(), QStringLiteral("事件流 · 自动压缩重复状态"));
    EXPECT_TRUE(entryless.tiles().isEmpty());
}

TEST(AgentProcessCardTest, EventSequences) {
    const QList<AgentProcessMessage> six = {planEvent(2),    requestEvent(),   responseEvent(),
                                            startEvent("A"), resultEvent("A"), startEvent("B")};
    struct Case {
        const char* name;
        QList<AgentProcessMessage> events;
        bool running;
        int groups;
        QString hint;
        QList<TileSeen> tiles;
    };
    const Case cases[] = {
        {"five responses",
         QList<AgentProcessMessage>(5, responseEvent()),
         false,
         1,
         {},
         {{"AI 完成", 5, false}}},
        {"six kept events",
         six,
         true,
         6,
         QStringLiteral("已折叠 3 条较早事件"),
         {{"子任务开始", 0, true}, {"子任务完成", 0, false}, {"子任务开始", 0, true}}},
        {"six then goal",
         six + QList{goalEvent()},
         true,
         7,
         QStringLiteral("已折叠 4 条较早事件"),
         {{"子任务完成", 0, false}, {"子任务开始", 0, true}, {"目标达成", 0, false}}},
        {"finished",
         {planEvent(1), responseEvent(), goalEvent()},
         false,
         3,
         {},
         {{"任务规划", 0, false}, {"AI 完成", 0, false}, {"目标达成", 0, false}}},
        {"as the run leaves them",
         {planEvent(1), responseEvent(), resultEvent("A"), startEvent("B")},
         true,
         4,
         QStringLiteral("已折叠 1 条较早事件"),
         {{"AI 完成", 0, false}, {"子任务完成", 0, false}, {"子任务开始", 0, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AgentProcessCard card(c.events, 800);
        EXPECT_EQ(card.running(), c.running);
        EXPECT_EQ(card.groupCount(), c.groups);
        EXPECT_EQ(card.hintText(), c.hint);
        EXPECT_EQ(tilesOf(card), c.tiles);
        EXPECT_EQ(card.statusText(),
                  c.running ? QStringLiteral("进行中") : QStringLiteral("已完成"));
        EXPECT_EQ(card.subtitleText(), c.running ? QStringLiteral("执行中 · 仅保留最近事件")
                                                 : QStringLiteral("事件流 · 自动压缩重复状态"));
    }
}

TEST(AgentProcessCardTest, UpdatesReuseTheSameTiles) {
    QList<AgentProcessMessage> events;
    AgentProcessCard card(events, 800);
    layOut(&card, 800);
    const auto* firstTile = [&] {
        events << planEvent(1);
        card.setProcesses(events);
        return card.tiles().value(0);
    }();
    for (int i = 0; i < 20; ++i) {
        events << (i % 2 ? responseEvent() : startEvent(i % 4 ? "A" : "B"));
        card.setProcesses(events);
    }
    ASSERT_FALSE(card.tiles().isEmpty());
    EXPECT_EQ(card.tiles().first(), firstTile);
    EXPECT_LE(card.tiles().size(), 3);
    EXPECT_EQ(card.findChildren<widgets::AgentProcessTile*>().size(), AgentProcessCard::kMaxTiles);
    card.setProcesses({});
    EXPECT_TRUE(card.isEmptyState());
}

TEST(AgentProcessBarTest, ShowsOnlyTheLastEvent) {
    struct Case {
        const char* name;
        QList<AgentProcessMessage> events;
        QString text;  // empty: the waiting row
    };
    const Case cases[] = {
        {"none", {}, {}},
        {"request", {responseEvent(), requestEvent()}, QStringLiteral("AI 执行中")},
        {"start", {startEvent("检索文献")}, QStringLiteral("子任务开始 · 检索文献")},
        {"bound last",
         {planEvent(1), responseEvent(), boundEvent({{"response", {{"content", "x"}}}})},
         {}},
        {"five responses", QList<AgentProcessMessage>(5, responseEvent()),
         QStringLiteral("AI 完成 · 已接收结果")},
    };
    widgets::AgentProcessController controller;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        widgets::AgentProcessBar bar(&controller, &c.events);
        EXPECT_EQ(bar.showsWaiting(), c.text.isEmpty());
        EXPECT_EQ(bar.tileText(), c.text);
    }
}

TEST(AgentProcessBarTest, FollowsItsControllerWhileAlive) {
    QList<AgentProcessMessage> events = {requestEvent()};
    auto first = std::make_unique<widgets::AgentProcessController>();
    auto bar = std::make_unique<widgets::AgentProcessBar>(first.get(), &events);
    events << startEvent("A");
    EXPECT_EQ(bar->tileText(), QStringLiteral("AI 执行中"));
    first->notify();
    EXPECT_EQ(bar->tileText(), QStringLiteral("子任务开始 · A"));

    // A new controller replaces the old one's connection.
    widgets::AgentProcessController second;
    bar->setController(&second);
    events << responseEvent();
    first->notify();
    EXPECT_EQ(bar->tileText(), QStringLiteral("子任务开始 · A"));
    second.notify();
    EXPECT_EQ(bar->tileText(), QStringLiteral("AI 完成 · 已接收结果"));

    // Gone bar, gone controller: notifying does nothing, and the bar outlives its controller.
    bar.reset();
    second.notify();
    auto lone = std::make_unique<widgets::AgentProcessBar>(first.get(), &events);
    first.reset();
    lone->setProcesses(&events);
    EXPECT_FALSE(lone->showsWaiting());
}

}  // namespace

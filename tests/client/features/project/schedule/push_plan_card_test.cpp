#include "client/features/project/schedule/push_plan_card.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <functional>

#include "client/features/project/schedule/push_plan_actions.h"
#include "framework/platform/elided_label.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/screen_furniture.h"
#include "support/print_to.h"
#include "widgets/markdown/drisk_markdown.h"

namespace {

using client::PlanRule;
using client::PushPlanCard;
using research::TaskSchedule;

constexpr qint64 kCardHour = 3'600'000;

TaskSchedule cardPlan() {
    TaskSchedule plan;
    plan.id = 42;
    plan.nodeId = 201;
    plan.type = 1;
    plan.timeType = 1;
    plan.activeStartTime = 8 * kCardHour;
    plan.activeEndTime = 22 * kCardHour;
    plan.intervalTime = 90'000;
    plan.total = 5;
    plan.startTime = QDateTime(QDate(2026, 3, 1), QTime(0, 0)).toMSecsSinceEpoch();
    plan.endTime = QDateTime(QDate(2026, 3, 31), QTime(23, 59)).toMSecsSinceEpoch();
    plan.resetIntervalTime = 7;
    plan.resetIntervalUnit = 1;
    plan.status = 0;
    return plan;
}

class PushPlanCardTest : public testing::Test {
protected:
    void SetUp() override { framework::AppTheme::instance().install(framework::Brightness::Light); }
    const qint64 dayStart = QDateTime(QDate(2026, 3, 2), QTime(0, 0)).toMSecsSinceEpoch();
};

TEST_F(PushPlanCardTest, DetailLinesFollowTheRuleNotThePlansOwnExecuteType) {
    struct Case {
        const char* name;
        std::function<void(TaskSchedule&)> change;
        PlanRule rule;
        QStringList expected;
    };
    const QList<Case> cases = {
        {"a single task",
         [](TaskSchedule&) {},
         {1, 150'000},
         {"单次任务", "推送开关: 关闭", "24H下发时间: 08:00 - 22:00",
          "下发时间总区间: 2026-03-01 - 2026-03-31", "每 7 天重置", "24H下发次数: 5 次",
          "下发间隔时间: 1 分钟", "下发后有效时间: 2 分钟"}},
        {"without validity",
         [](TaskSchedule& p) { p.pushEnable = 1; },
         {1, 0},
         {"单次任务", "推送开关: 开启", "24H下发时间: 08:00 - 22:00",
          "下发时间总区间: 2026-03-01 - 2026-03-31", "每 7 天重置", "24H下发次数: 5 次",
          "下发间隔时间: 1 分钟", "下发后有效时间: 长期有效"}},
        {"a cyclic task counts once",
         [](TaskSchedule& p) {
             p.executeType = 1;
             p.resetIntervalTime = 86'400'000;
             p.resetIntervalUnit = 0;
         },
         {2, 150'000},
         {"循环任务", "推送开关: 关闭", "24H下发时间: 08:00 - 22:00",
          "下发时间总区间: 2026-03-01 - 2026-03-31", "每 86400000 毫秒重置", "下发次数: 1 次",
          "下发间隔时间: --", "下发后有效时间: 长期有效"}},
        {"fixed times show a minute after the window start",
         [](TaskSchedule& p) { p.timeType = 2; },
         {7, 0},
         {"一次性任务", "推送开关: 关闭", "24H下发时间: 08:01",
          "下发时间总区间: 2026-03-01 - 2026-03-31", "每 7 天重置", "24H下发次数: 5 次",
          "下发间隔时间: 1 分钟", "下发后有效时间: 长期有效"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaskSchedule plan = cardPlan();
        c.change(plan);
        PushPlanCard card(plan, c.rule, {.dayStart = dayStart});
        EXPECT_EQ(card.details(), c.expected);
    }
}

TEST_F(PushPlanCardTest, StatusLabelsColoursAndActions) {
    const auto& kit = framework::AppTheme::tokens().kit;
    struct Case {
        qint64 status;
        bool subjectVariant;
        QString label;
        QColor colour;
        QString action;  // empty: none
    };
    const QList<Case> cases = {
        {-1, false, "未配置", kit.red, ""},          {0, false, "未启动", kit.orange, "启动计划"},
        {1, false, "进行中", kit.green, "重新启动"}, {2, false, "已结束", kit.blue, "重新启动"},
        {2, true, "已结束", kit.grey, "重新启动"},   {3, false, "已禁用", kit.grey, "重新启动"},
        {4, false, "未配置", kit.black, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        TaskSchedule plan = cardPlan();
        plan.status = c.status;
        PushPlanCard card(plan, {}, {.subjectVariant = c.subjectVariant, .dayStart = dayStart});
        EXPECT_EQ(card.status()->text(), c.label);
        EXPECT_EQ(card.status()->palette().color(QPalette::WindowText), c.colour);
        EXPECT_EQ(card.statusAction() ? card.statusAction()->text() : QString(), c.action);
    }
}

TEST_F(PushPlanCardTest, HeadRowTitleAndActionsPerStartTypeAndVariant) {
    TaskSchedule plan = cardPlan();
    plan.resetTime = 0;
    framework::NavCategory category;
    category.nodeId = 201;
    category.text = QStringLiteral("睡眠日记");
    PushPlanCard named(plan, {}, {.category = category, .dayStart = dayStart});
    EXPECT_EQ(named.title()->fullText(), QStringLiteral("睡眠日记"));
    EXPECT_EQ(named.subtitle()->text(), QStringLiteral("同组统一日期始发"));
    EXPECT_EQ(named.footerTexts().first(), QStringLiteral("最近重置：/"));
    ASSERT_NE(named.testButton(), nullptr);
    EXPECT_EQ(named.testButton()->text(), QStringLiteral("试运行"));
    EXPECT_EQ(named.subjectPlansButton(), nullptr);

    plan.valid = false;
    PushPlanCard invalid(plan, {}, {.dayStart = dayStart});
    EXPECT_EQ(invalid.title()->fullText(), QStringLiteral("42")) << "no category: the id";
    ASSERT_NE(invalid.testButton(), nullptr);

    PushPlanCard testing(plan, {}, {.dayStart = dayStart, .testing = true});
    EXPECT_EQ(testing.testButton(), nullptr);
    EXPECT_NE(testing.spinner(), nullptr);

    plan.type = 3;
    PushPlanCard perSubject(plan, {}, {.dayStart = dayStart});
    ASSERT_NE(perSubject.subjectPlansButton(), nullptr);
    EXPECT_EQ(perSubject.testButton(), nullptr) << "no test run for plans started per subject";

    TaskSchedule child = plan;
    child.createTime = QDateTime(QDate(2026, 2, 1), QTime(9, 30)).toMSecsSinceEpoch();
    PushPlanCard anonymous(child, {}, {.subjectVariant = true, .dayStart = dayStart});
    EXPECT_EQ(anonymous.title()->fullText(), QStringLiteral("42"));
    EXPECT_EQ(anonymous.subtitle()->text(), QStringLiteral("入组时间: 2026-02-01 09:30"));
    EXPECT_NE(anonymous.editButton(), nullptr);
    EXPECT_EQ(anonymous.testButton()->text(), QStringLiteral("预览"));
    EXPECT_EQ(anonymous.subjectPlansButton(), nullptr);
    models::UserSubject subject;
    subject.name = QStringLiteral("王五");
    subject.baseTime = child.createTime;
    child.userSubject = subject;
    PushPlanCard unnumbered(child, {}, {.subjectVariant = true, .dayStart = dayStart});
    EXPECT_EQ(unnumbered.title()->fullText(), QStringLiteral("无编号(王五)"));
}

TEST_F(PushPlanCardTest, TheRuleIsReadOnceARevisionAndABadOneIsASingleTask) {
    client::PlanRuleCache cache;
    TaskSchedule plan = cardPlan();
    plan.ruleConfig = QStringLiteral(R"({"executeType":2,"aliveTime":60000})");
    EXPECT_EQ(cache.ruleOf(plan).executeType, 2);
    plan.ruleConfig = QStringLiteral("not json");
    EXPECT_EQ(cache.ruleOf(plan).executeType, 2) << "same id and revision: the kept reading";
    plan.updateTime = 1;
    const PlanRule bad = cache.ruleOf(plan);
    EXPECT_EQ(bad.executeType, 1);
    EXPECT_EQ(bad.aliveTime, 0);
}

TEST_F(PushPlanCardTest, TheTestRunLogShowsDaysAndEntriesOrNothing) {
    QWidget* empty = client::PushPlanActions::logView({});
    EXPECT_EQ(empty->size(), QSize(1000, 700));
    EXPECT_NE(empty->findChild<framework::Empty*>(), nullptr);
    delete empty;
    QWidget* view = client::PushPlanActions::logView(
        {{true, QStringLiteral("2026-03-02 09:30"), {QStringLiteral("**a**"), QStringLiteral("b")}},
         {false, QStringLiteral("2026-03-02 11:10"), {QStringLiteral("c")}}});
    QStringList dates;
    for (auto* label : view->findChildren<QLabel*>()) dates.append(label->text());
    EXPECT_TRUE(dates.contains(QStringLiteral("2026-03-02 09:30")));
    EXPECT_EQ(view->findChildren<widgets::DriskMarkdown*>().size(), 3);
    delete view;
}

}  // namespace

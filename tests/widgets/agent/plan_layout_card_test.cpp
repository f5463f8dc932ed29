#include "widgets/agent/plan/plan_layout_card.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include "card_probe.h"
#include "framework/platform/confirm_dialog.h"
#include "framework/widgets/bottom_sheet_overlay.h"
#include "support/print_to.h"
#include "support/shown_dialog.h"
#include "widgets/agent/common/card_widgets.h"
#include "widgets/agent/plan/plan_item_card.h"

namespace {

using agent_cards_test::layOut;
using agent_cards_test::shownTexts;
using framework::CalendarController;
using widgets::PlanLayoutCard;

// The item cards under `root` (the card class has no meta-object of its own).
QList<widgets::PlanItemCard*> itemCards(const QObject* root) {
    QList<widgets::PlanItemCard*> found;
    for (QWidget* w : root->findChildren<QWidget*>())
        if (auto* c = dynamic_cast<widgets::PlanItemCard*>(w)) found << c;
    return found;
}

// Deletes the bodies a rebuild replaced.
void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

models::PlanItem item(const char* title, const char* type, const char* date,
                      std::optional<qint64> minutes = std::nullopt, const char* source = nullptr) {
    models::PlanItem i;
    i.title = QString::fromUtf8(title);
    i.itemType = QString::fromUtf8(type);
    if (date) i.scheduledDate = QString::fromUtf8(date);
    i.estimatedMinutes = minutes;
    if (source) i.sourceType = QString::fromUtf8(source);
    return i;
}

models::PlanWeek week(std::optional<qint64> index, QList<models::PlanItem> items,
                      const char* label = nullptr) {
    models::PlanWeek w;
    w.weekIndex = index;
    if (label) w.weekLabel = QString::fromUtf8(label);
    w.items = std::move(items);
    return w;
}

// Two weeks: the first with two items on the same day (one AI-generated assessment), an item
// of another type and an unscheduled one; the second with one intervention.
models::PlanLayout samplePlan() {
    models::PlanLayout plan;
    plan.startDate = QStringLiteral("2026-03-02");
    plan.weeks = QList<models::PlanWeek>{
        week(1,
             {item("量表评估", "ASSESSMENT", "2026-03-02T15:40:00", 45, "AI_GENERATED"),
              item("放松训练", "INTERVENTION", "2026-03-02"),
              item("随访", "FOLLOW_UP", "2026-03-04T08:00:00", 20),
              item("未排期", "ASSESSMENT", "not a date")},
             "适应期"),
        week(2, {item("运动", "INTERVENTION", "2026-03-10", 60)})};
    return plan;
}

TEST(PlanLayoutCardTest, ItemsStartAtNineOnTheirDayAndAreColouredBySourceThenType) {
    QList<models::PlanItem> items;
    const auto appointments = PlanLayoutCard::_buildAppointments(samplePlan(), &items);
    ASSERT_EQ(appointments.size(), 4) << "the unscheduled item is left off";
    ASSERT_EQ(items.size(), 4);
    const QDateTime nine(QDate(2026, 3, 2), QTime(9, 0));
    EXPECT_EQ(appointments[0].start, nine) << "its own time of day is ignored";
    EXPECT_EQ(appointments[0].end, nine.addSecs(45 * 60));
    EXPECT_EQ(appointments[1].start, nine) << "same-day items overlap";
    EXPECT_EQ(appointments[1].end, nine.addSecs(30 * 60)) << "30 minutes when absent";
    EXPECT_EQ(appointments[0].color, QColor(0xF5, 0x7C, 0x00)) << "AI-generated first";
    EXPECT_EQ(appointments[1].color, QColor(0x38, 0x8E, 0x3C));
    EXPECT_EQ(appointments[2].color, QColor(0x38, 0x8E, 0x3C)) << "another type is green";
    EXPECT_EQ(appointments[3].start.date(), QDate(2026, 3, 10));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(appointments[i].key, i);
        EXPECT_EQ(appointments[i].subject, items[i].title.value());
        EXPECT_FALSE(appointments[i].allDay);
    }
    EXPECT_TRUE(PlanLayoutCard::_buildAppointments(models::PlanLayout{}).isEmpty());
}

TEST(PlanLayoutCardTest, TheHeaderBlocksHideWhenEmptyAndStatsReadAbsentAsZero) {
    models::PlanLayout plan = samplePlan();
    plan.subtitle = QString();
    plan.summary = QString();
    PlanLayoutCard bare(plan, 600);
    QStringList texts = shownTexts(&bare);
    EXPECT_EQ(texts.value(0), QStringLiteral("日程规划"));
    EXPECT_FALSE(texts.contains(QStringLiteral("评估项")) &&
                 texts.contains(QStringLiteral("来自资源库")))
        << "no statistics block without stats";

    plan.title = QStringLiteral("八周计划");
    plan.subtitle = QStringLiteral("副标题");
    plan.summary = QStringLiteral("摘要");
    plan.stats = models::PlanStats{};
    plan.stats->totalAssessments = 3;
    plan.stats->totalMinutes = 90;
    bare.setOutput(plan);
    texts = shownTexts(&bare);
    EXPECT_EQ(texts.mid(0, 3), (QStringList{QStringLiteral("八周计划"), QStringLiteral("副标题"),
                                            QStringLiteral("摘要")}));
    const qsizetype stats = texts.indexOf(QStringLiteral("3"));
    ASSERT_GE(stats, 0);
    EXPECT_EQ(texts.mid(stats, 10), (QStringList{"3", "评估项", "0", "干预项", "1 小时 30 分钟",
                                                 "预计用时", "0", "来自资源库", "0", "AI 生成"}));
}

TEST(PlanLayoutCardTest, WeeksListTheirItemsCountPillsAndToggleByKey) {
    models::PlanLayout plan = samplePlan();
    // A third week with the first week's index expands and collapses with it.
    plan.weeks->append(week(1, {item("同号", "ASSESSMENT", nullptr)}));
    plan.weeks->append(week(std::nullopt, {}));
    PlanLayoutCard card(plan, 600);
    EXPECT_EQ(card.expandedWeeks(), QSet<qint64>{1}) << "the first week starts expanded";
    card.setTabIndex(1);

    const auto labels = card.findChildren<QLabel*>(QStringLiteral("planWeekLabel"));
    ASSERT_EQ(labels.size(), 4);
    EXPECT_EQ(labels[0]->text(), QStringLiteral("适应期"));
    EXPECT_EQ(labels[1]->text(), QStringLiteral("第 2 周"));
    EXPECT_EQ(labels[3]->text(), QStringLiteral("第 ? 周"));
    const auto blue = card.findChildren<QWidget*>(QStringLiteral("planAssessmentCount"));
    const auto green = card.findChildren<QWidget*>(QStringLiteral("planInterventionCount"));
    ASSERT_EQ(blue.size(), 4);
    // The AI-generated and the unscheduled assessments count; the follow-up counts in neither.
    EXPECT_EQ(shownTexts(blue[0]), QStringList{"2"});
    EXPECT_EQ(shownTexts(green[0]), QStringList{"1"});
    EXPECT_EQ(shownTexts(blue[3]), QStringList{"0"}) << "shown also when 0";
    EXPECT_EQ(itemCards(&card).size(), 4 + 1) << "weeks 1 and 3 share the key 1";

    // The third week's header collapses the first with it.
    QTest::mouseClick(card.findChildren<widgets::TapBox*>(QStringLiteral("planWeekHeader"))[2],
                      Qt::LeftButton);
    settle();
    EXPECT_TRUE(card.expandedWeeks().isEmpty());
    EXPECT_TRUE(itemCards(&card).isEmpty());
    card.toggleWeek(0);
    EXPECT_EQ(card.expandedWeeks(), QSet<qint64>{0}) << "an absent index is key 0";

    card.setOutput(models::PlanLayout{});
    settle();
    auto* empty = card.findChild<QLabel*>(QStringLiteral("planEmpty"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->text(), QStringLiteral("暂无计划内容"));
    EXPECT_EQ(card.tabIndex(), 1) << "the state outlives the plan";
}

TEST(PlanLayoutCardTest, TheCalendarOpensOnThePlanAndKeepsItsViewAcrossTabs) {
    PlanLayoutCard card(samplePlan(), 600);
    EXPECT_EQ(card.calendarController()->displayDate(), QDate(2026, 3, 2));
    auto* calendar = card.findChild<framework::CalendarView*>();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->height(), 420);
    EXPECT_EQ(calendar->appointments().size(), 4);

    auto* week = card.findChild<widgets::TapBox*>(QStringLiteral("planWeekView"));
    ASSERT_NE(week, nullptr);
    QTest::mouseClick(week, Qt::LeftButton);
    EXPECT_EQ(card.calendarController()->view(), CalendarController::View::week);
    EXPECT_TRUE(card.findChild<widgets::TapBox*>(QStringLiteral("planWeekView"))
                    ->property("active")
                    .toBool())
        << "the highlight follows";
    // The active button changes nothing.
    auto* before = card.findChild<framework::CalendarView*>();
    card.setCalendarView(CalendarController::View::week);
    EXPECT_EQ(card.findChild<framework::CalendarView*>(), before);

    const auto tabs = [&card] { return card.findChild<QTabBar*>(QStringLiteral("planTabs")); };
    ASSERT_NE(tabs(), nullptr);
    EXPECT_EQ(tabs()->tabText(0), QStringLiteral("日历视图"));
    QTest::mouseClick(tabs(), Qt::LeftButton, {}, tabs()->tabRect(1).center());
    EXPECT_EQ(card.tabIndex(), 1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(card.findChild<framework::CalendarView*>(), nullptr);
    EXPECT_EQ(tabs()->currentIndex(), 1);
    // The keys move between the tabs too.
    QTest::keyClick(tabs(), Qt::Key_Left);
    EXPECT_EQ(card.tabIndex(), 0);
    ASSERT_NE(card.findChild<framework::CalendarView*>(), nullptr);
    EXPECT_EQ(card.calendarController()->view(), CalendarController::View::week);

    models::PlanLayout undated = samplePlan();
    undated.startDate = QStringLiteral("soon");
    PlanLayoutCard other(undated, 600);
    EXPECT_NE(other.calendarController()->displayDate(), QDate(2026, 3, 2));
}

TEST(PlanLayoutCardTest, ATapOnADayOpensTheFirstItemInASheetAndAnEmptyDayNothing) {
    QWidget window;
    window.resize(700, 1200);
    auto* card = new PlanLayoutCard(samplePlan(), 600, &window);
    window.show();
    layOut(card, 600);
    auto* calendar = card->findChild<framework::CalendarView*>();
    ASSERT_NE(calendar, nullptr);

    QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->dayRect(QDate(2026, 3, 3)).center());
    EXPECT_EQ(window.findChild<framework::BottomSheetOverlay*>(), nullptr);

    QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->dayRect(QDate(2026, 3, 2)).center());
    auto* sheet = window.findChild<framework::BottomSheetOverlay*>();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(itemCards(sheet).size(), 1);
    auto* shown = itemCards(sheet).first();
    EXPECT_EQ(shown->output().title, QStringLiteral("量表评估"));
    EXPECT_LT(sheet->share(), 0.9) << "as tall as the item card";
}

TEST(PlanLayoutCardTest, ConfirmingTheIssueClosesTheDialogAndChangesNothing) {
    QWidget window;
    window.resize(800, 1000);
    auto* card = new PlanLayoutCard(samplePlan(), 600, &window);
    window.show();
    const QStringList before = shownTexts(card);
    for (const char* answer : {"确定", "取消"}) {
        QTest::mouseClick(card->findChild<QPushButton*>(QStringLiteral("planIssue")),
                          Qt::LeftButton);
        framework::ConfirmDialog* dialog = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return (dialog = testing_support::shownDialog<framework::ConfirmDialog>()) != nullptr;
        }));
        EXPECT_EQ(dialog->messageLabel()->text(), QStringLiteral("确认一键下发？"));
        QTest::mouseClick(QString::fromUtf8(answer) == QStringLiteral("确定")
                              ? dialog->confirmButton()
                              : dialog->cancelButton(),
                          Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }));
        QApplication::processEvents();
        EXPECT_EQ(shownTexts(card), before) << answer;
    }
}

}  // namespace

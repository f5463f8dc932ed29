#include "quintarel/pages/murn_dashboard_page/murn_dashboard_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include "framework/platform/navigator.h"
#include "framework/platform/virtual_list_view.h"
#include "quintarel/data/murn_repository.h"
#include "quintarel/stores/murn_store.h"
#include "quintarel/support/murn_pages_fixture.h"
#include "quintarel/widgets/murn_resources_panel.h"
#include "quintarel/widgets/work_note_preview.h"
#include "support/run_task.h"

namespace quintarel {
namespace {

using testing_support::runTask;
using testing_support::waitUntil;

class MurnDashboardPageTest : public quintarel_testing::MurnPagesTest {
protected:
    MurnDashboardPage* open(qint64 id, std::function<void()> chat = {}) {
        page = std::make_unique<MurnDashboardPage>(id, std::move(chat), pages);
        page->resize(1000, 900);
        page->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        EXPECT_TRUE(waitUntil([&] { return !page->isLoading(); }));
        return page.get();
    }
    void addActivity(qint64 murnId, const QString& content, qint64 secondsAgo,
                     std::optional<QString> related = std::nullopt) {
        models::MurnActivity activity(
            models::MurnActivityType::homeConversation, content, false,
            {.timestamp = QDateTime::currentDateTime().addSecs(-secondsAgo),
             .relatedEntityId = related});
        ASSERT_TRUE(runTask(pages.repository->insertActivity(murnId, activity)));
    }
    QStringList statValues() const {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QStringList values;
        for (QLabel* l : page->overview()->findChildren<QLabel*>("dashStatValue"))
            values.append(l->text());
        return values;
    }
    void TearDown() override {
        page.reset();
        MurnPagesTest::TearDown();
    }
    std::unique_ptr<MurnDashboardPage> page;
};

TEST_F(MurnDashboardPageTest, TheDefaultMurnHasNoDeleteAndACustomOneDeletesAfterTheQuestion) {
    open(first.id);
    EXPECT_EQ(page->typeChip()->text(), "默认");
    EXPECT_EQ(page->quickAction("删除"), nullptr);
    EXPECT_EQ(page->quickAction("开始对话"), nullptr) << "no start-chat action given";
    EXPECT_NE(page->overview()->findChild<QLabel*>("dashActiveBadge"), nullptr);
    EXPECT_EQ(page->quickAction("切换到此助理"), nullptr);

    bool chatted = false;
    open(second.id, [&] { chatted = true; });
    EXPECT_EQ(page->typeChip()->text(), "自建");
    ASSERT_NE(page->quickAction("开始对话"), nullptr);
    page->quickAction("开始对话")->click();
    EXPECT_TRUE(chatted);
    ASSERT_NE(page->quickAction("删除"), nullptr);
    ASSERT_NE(page->quickAction("切换到此助理"), nullptr);
    page->quickAction("切换到此助理")->click();
    ASSERT_TRUE(waitUntil([&] { return page->quickAction("切换到此助理") == nullptr; }));
    EXPECT_NE(page->overview()->findChild<QLabel*>("dashActiveBadge"), nullptr);

    page->confirmDelete();
    quintarel_testing::answerConfirm(false);
    EXPECT_TRUE(services.murns->findMurn(second.id));
    page->confirmDelete();
    quintarel_testing::answerConfirm(true);
    ASSERT_TRUE(waitUntil([&] { return !services.murns->findMurn(second.id); }));
    ASSERT_TRUE(waitUntil([&] { return !page->isVisible(); })) << "the page closes";
    EXPECT_EQ(page->titleLabel()->text(), "助理");
}

// A quick action that has the keyboard keeps it when the store's news rebuilds the actions, and
// "切换到此助理" pressed from the keyboard hands it to "配置", which takes its place.
TEST_F(MurnDashboardPageTest, TheKeyboardStaysOnTheQuickActionsTheStoreRebuilds) {
    open(second.id);
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    page->quickAction("日报")->setFocus(Qt::TabFocusReason);
    runTask(services.murns->refreshSummary(second.id));
    ASSERT_TRUE(waitUntil([&] { return page->quickAction("日报") != nullptr; }));
    EXPECT_EQ(QApplication::focusWidget(), page->quickAction("日报"));

    QPushButton* switchTo = page->quickAction("切换到此助理");
    ASSERT_NE(switchTo, nullptr);
    switchTo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(switchTo, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return page->quickAction("切换到此助理") == nullptr; }));
    EXPECT_EQ(QApplication::focusWidget(), page->quickAction("配置"));
}

TEST_F(MurnDashboardPageTest, ShowsTheFiveLatestActivitiesWithTheirLinks) {
    for (int i = 0; i < 6; ++i)
        addActivity(first.id, QStringLiteral("对话 %1").arg(i), 3600 * (i + 1),
                    i == 0 ? std::optional<QString>("session-9") : std::nullopt);
    open(first.id);
    ASSERT_EQ(page->activities().size(), 5);
    EXPECT_EQ(page->activities().first().content, "对话 0");
    EXPECT_EQ(page->timelineCount()->text(), "最近 5 条");
    page->timeline()->relayout();
    QWidget* newest = page->timeline()->liveWidget(QString::number(page->activities()[0].id));
    QWidget* last = page->timeline()->liveWidget(QString::number(page->activities()[4].id));
    ASSERT_NE(newest, nullptr);
    ASSERT_NE(last, nullptr);
    EXPECT_NE(newest->findChild<QLabel*>("dashActivityLink"), nullptr);
    EXPECT_EQ(last->findChild<QLabel*>("dashActivityLink"), nullptr);
    EXPECT_NE(newest->findChild<QWidget*>("dashActivityLine"), nullptr);
    EXPECT_EQ(last->findChild<QWidget*>("dashActivityLine"), nullptr);
    EXPECT_EQ(newest->findChild<QLabel*>("dashActivityTime")->text(), "1 小时前");
}

TEST_F(MurnDashboardPageTest, AMissingProfileOrIdBelowOneShowsNoTabsAndNoRecords) {
    open(0);
    EXPECT_TRUE(page->notFoundView()->isVisible());
    EXPECT_EQ(page->tabBar(), nullptr);
    EXPECT_EQ(page->typeChip()->isVisible(), false);
    EXPECT_TRUE(page->activities().isEmpty());
}

TEST_F(MurnDashboardPageTest, AnEmptyTimelineShowsItsIconAndNoRecords) {
    open(first.id);
    ASSERT_TRUE(page->activities().isEmpty());
    QWidget* empty = page->timelineEmpty();
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_FALSE(page->timelineCount()->isVisible());
    const QLabel* icon = empty->findChild<QLabel*>("dashTimelineEmptyIcon");
    ASSERT_NE(icon, nullptr) << "a timeline icon";
    EXPECT_FALSE(icon->pixmap().isNull());
    QStringList texts;
    for (const QLabel* label : empty->findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains("暂无记录"));
}

TEST_F(MurnDashboardPageTest, FiguresFollowTheStoreAndTheResourcesTabListsTheSkills) {
    open(first.id);
    ASSERT_TRUE(waitUntil([&] { return services.murns->workspaceSummaries().contains(first.id); }));
    ASSERT_EQ(statValues().size(), 4);
    EXPECT_EQ(statValues().last(), "未更新");
    EXPECT_EQ(statValues().first(), "0 条");
    // Now, not seconds ago: the figure counts today's, and a run just after midnight would not.
    addActivity(first.id, "新的对话", 0);
    runTask(services.murns->refreshSummary(first.id));
    ASSERT_TRUE(waitUntil([&] { return statValues().first() == "1 条"; }));
    page->tabBar()->setCurrentIndex(1);
    ASSERT_NE(page->resourcesPanel(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return !page->resourcesPanel()->isLoading(); }));
    EXPECT_EQ(page->resourcesPanel()->tabBar()->tabText(0), "专长 (0)");
    EXPECT_EQ(page->resourcesPanel()->tabBar()->tabText(1), "知识库 (0)");
    EXPECT_EQ(page->resourcesPanel()->skillsEmpty()->text(), "暂无已安装专长");
}

TEST_F(MurnDashboardPageTest, QuickActionsPushTheNotesSkillsAndReportPages) {
    framework::Navigator navigator(nullptr, nullptr);
    navigator.resize(1000, 800);
    framework::Navigator::Page entry;
    entry.key = "dashboard";
    auto* dashboard = new MurnDashboardPage(second.id, {}, pages);
    entry.widget = dashboard;
    navigator.pushPage(std::move(entry));
    navigator.show();
    for (const auto& [label, type] : std::initializer_list<std::pair<const char*, const char*>>{
             {"工作笔记", "quintarel::MemoryEditorPage"},
             {"专长库", "quintarel::SkillBrowserPage"},
             {"日报", "quintarel::DailyReportPage"}}) {
        ASSERT_NE(dashboard->quickAction(label), nullptr) << label;
        dashboard->quickAction(label)->click();
        ASSERT_EQ(navigator.depth(), 2) << label;
        EXPECT_STREQ(navigator.top()->widget->metaObject()->className(), type);
        navigator.popPage({});
    }
    dashboard->notePreview()->openAllButton()->click();
    ASSERT_EQ(navigator.depth(), 2);
    EXPECT_STREQ(navigator.top()->widget->metaObject()->className(), "quintarel::MemoryEditorPage");
}

}  // namespace
}  // namespace quintarel

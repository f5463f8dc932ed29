#include "solution/screens/solution_hub_screen.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <algorithm>

namespace {

using solution::SolutionHubScreen;

// Records what the hub asked of the application's builders.
struct HubRecorder {
    QList<std::pair<int, int>> pages;  // tab, generation
    QList<int> contextTabs;
    int refreshes = 0;
    QList<int> refreshesSeenByPages;

    SolutionHubScreen::Builders builders() {
        const auto page = [this](int tab) {
            return [this, tab](QWidget* parent, int generation) -> QWidget* {
                pages.append({tab, generation});
                refreshesSeenByPages.append(refreshes);
                return new QLabel(QStringLiteral("page %1").arg(tab), parent);
            };
        };
        SolutionHubScreen::Builders b;
        b.library = page(0);
        b.execution = page(1);
        b.quality = page(2);
        b.report = page(3);
        b.configuration = page(4);
        b.contextControls = [this](QWidget* parent, int tab) -> QWidget* {
            contextTabs.append(tab);
            return new QLabel(QStringLiteral("pickers"), parent);
        };
        b.background = [](QWidget* parent) -> QWidget* { return new QWidget(parent); };
        b.onRefresh = [this] { ++refreshes; };
        b.title = QStringLiteral("评估训练中心");
        return b;
    }
};

QStringList pageNames(const SolutionHubScreen& hub) {
    QStringList names;
    auto* stack = hub.findChild<QStackedWidget*>();
    for (int i = 0; i < stack->count(); ++i) names << stack->widget(i)->objectName();
    return names;
}

void clickRefresh(SolutionHubScreen& hub) {
    QTest::mouseClick(hub.findChild<QToolButton*>(QStringLiteral("solution-hub-refresh")),
                      Qt::LeftButton);
}

TEST(SolutionHubScreen, BuildsFiveTabsOfGenerationZero) {
    HubRecorder recorder;
    SolutionHubScreen hub(recorder.builders());
    hub.resize(1280, 800);
    hub.show();
    QStringList labels;
    for (int i = 0; i < hub.tabBar()->count(); ++i) labels << hub.tabBar()->tabText(i);
    EXPECT_EQ(labels, QStringList({"方案库", "执行管理", "质控中心", "方案报告", "配置中心"}));
    EXPECT_EQ(pageNames(hub), QStringList({"solution-hub-page-0-0", "solution-hub-page-1-0",
                                           "solution-hub-page-2-0", "solution-hub-page-3-0",
                                           "solution-hub-page-4-0"}));
    EXPECT_EQ(recorder.pages, (QList<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}));
    EXPECT_EQ(recorder.contextTabs, QList<int>{0});
    EXPECT_EQ(hub.findChild<QToolButton*>(QStringLiteral("solution-hub-refresh"))->toolTip(),
              QStringLiteral("刷新"));
}

TEST(SolutionHubScreen, RefreshRebuildsEveryPageAfterTheCallbackAndKeepsTheTab) {
    HubRecorder recorder;
    SolutionHubScreen hub(recorder.builders());
    hub.resize(1280, 800);
    hub.show();
    QTest::mouseClick(hub.tabBar(), Qt::LeftButton, {}, hub.tabBar()->tabRect(3).center());
    ASSERT_EQ(hub.currentTab(), 3);
    const QPointer<QWidget> firstReport = hub.findChild<QStackedWidget*>()->widget(3);

    clickRefresh(hub);
    clickRefresh(hub);
    EXPECT_EQ(recorder.refreshes, 2);
    EXPECT_TRUE(firstReport.isNull());
    EXPECT_EQ(pageNames(hub).at(2), QStringLiteral("solution-hub-page-2-2"));
    EXPECT_EQ(recorder.pages.size(), 15);
    // Each generation's pages were built after its refresh callback had run.
    EXPECT_EQ(recorder.refreshesSeenByPages.mid(5, 5), QList<int>(5, 1));
    EXPECT_EQ(recorder.refreshesSeenByPages.mid(10, 5), QList<int>(5, 2));
    EXPECT_EQ(hub.tabBar()->currentIndex(), 3);
    EXPECT_EQ(hub.findChild<QStackedWidget*>()->currentIndex(), 3);
    EXPECT_EQ(hub.currentTab(), 3);
}

TEST(SolutionHubScreen, TheContextControlsFollowTheChosenTab) {
    HubRecorder recorder;
    SolutionHubScreen hub(recorder.builders());
    hub.show();
    QTest::mouseClick(hub.tabBar(), Qt::LeftButton, {}, hub.tabBar()->tabRect(3).center());
    EXPECT_EQ(recorder.contextTabs.last(), 3);
    hub.tabBar()->setFocus();
    QTest::keyClick(hub.tabBar(), Qt::Key_Left);
    EXPECT_EQ(recorder.contextTabs.last(), 2);
    const QList<QLabel*> labels = hub.findChildren<QLabel*>();
    EXPECT_EQ(std::count_if(labels.begin(), labels.end(),
                            [](const QLabel* l) { return l->text() == QStringLiteral("pickers"); }),
              1);
}

}  // namespace

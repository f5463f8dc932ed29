#include "velmora/widgets/resource/file_tab_bar.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "framework/theme/app_theme.h"
#include "support/print_to.h"

namespace {

using velmora::FileTabBar;
using velmora::OpenFileTab;
using velmora::WorkspaceFile;

OpenFileTab tabFor(const QString& name, bool edited = false) {
    WorkspaceFile file;
    file.name = name;
    file.path = "/work/" + name;
    return OpenFileTab(file).copyWith({.hasEdited = edited});
}

QList<QWidget*> tabsOf(const FileTabBar& bar) {
    QList<QWidget*> shown;
    for (QWidget* tab : bar.findChildren<QWidget*>("fileTab")) {
        if (!tab->isHidden()) shown << tab;
    }
    std::sort(shown.begin(), shown.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    return shown;
}

void hover(QWidget* widget) {
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(widget, &enter);
}

TEST(FileTabBarTest, NoTabsTakeNoSpace) {
    FileTabBar bar;
    bar.setTabs({}, std::nullopt);
    EXPECT_TRUE(bar.isHidden());
    EXPECT_EQ(bar.sizeHint(), QSize(0, 0));
    bar.setTabs({tabFor("a.py")}, "/work/a.py");
    EXPECT_FALSE(bar.isHidden());
    EXPECT_EQ(bar.height(), FileTabBar::kHeight + 1);
}

TEST(FileTabBarTest, ClicksReportTheTabsPathAndCloseAll) {
    FileTabBar bar;
    bar.resize(800, 41);
    bar.show();
    QSignalSpy selected(&bar, &FileTabBar::tabSelected);
    QSignalSpy closed(&bar, &FileTabBar::tabClosed);
    QSignalSpy closeAll(&bar, &FileTabBar::closeAllRequested);
    // The panel answers every change by handing the tabs in again, from inside the click.
    QList<OpenFileTab> tabs = {tabFor("a.py"), tabFor("b.md"), tabFor("c.json")};
    QObject::connect(&bar, &FileTabBar::tabSelected, &bar,
                     [&](const QString& path) { bar.setTabs(tabs, path); });
    QObject::connect(&bar, &FileTabBar::tabClosed, &bar, [&](const QString& path) {
        tabs.removeIf([&](const OpenFileTab& tab) { return tab.id() == path; });
        bar.setTabs(tabs, std::nullopt);
    });
    bar.setTabs(tabs, "/work/a.py");

    QList<QWidget*> items = tabsOf(bar);
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->width(), 160);
    QTest::mouseClick(items[1], Qt::LeftButton, {}, QPoint(40, 20));
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0][0].toString(), "/work/b.md");
    QCoreApplication::processEvents();

    items = tabsOf(bar);
    ASSERT_EQ(items.size(), 3);
    auto* close = items[2]->findChild<QWidget*>("fileTabClose");
    ASSERT_NE(close, nullptr);
    hover(items[2]);
    QTest::mouseClick(close, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_EQ(closed.size(), 1);
    EXPECT_EQ(closed[0][0].toString(), "/work/c.json");
    QCoreApplication::processEvents();
    EXPECT_EQ(tabsOf(bar).size(), 2);

    auto* closeAllButton = bar.findChild<QToolButton*>("fileTabBarCloseAll");
    ASSERT_NE(closeAllButton, nullptr);
    EXPECT_EQ(closeAllButton->toolTip(), "关闭所有");
    closeAllButton->click();
    EXPECT_EQ(closeAll.size(), 1);
}

TEST(FileTabBarTest, EnterOnAFocusedTabSelectsIt) {
    FileTabBar bar;
    bar.resize(800, 41);
    bar.show();
    QSignalSpy selected(&bar, &FileTabBar::tabSelected);
    bar.setTabs({tabFor("a.py"), tabFor("b.md")}, "/work/a.py");
    QWidget* second = tabsOf(bar).at(1);
    EXPECT_EQ(second->focusPolicy(), Qt::TabFocus);
    QTest::keyClick(second, Qt::Key_Return);
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0][0].toString(), "/work/b.md");
}

TEST(FileTabBarTest, AnEditedTabShowsItsDotBeforeTheName) {
    FileTabBar bar;
    bar.resize(800, 41);
    bar.show();
    bar.setTabs({tabFor("same.txt", true), tabFor("same2.txt", false)}, std::nullopt);
    const QList<QWidget*> items = tabsOf(bar);
    ASSERT_EQ(items.size(), 2);
    const QColor primary = framework::AppTheme::tokens().scheme.primary;
    // The dot sits after the 8 inset, the 16 icon and the 6 gap.
    const QPoint dotCentre(8 + 16 + 6 + 3, FileTabBar::kHeight / 2);
    EXPECT_EQ(items[0]->grab().toImage().pixelColor(dotCentre).rgb(), primary.rgb());
    EXPECT_NE(items[1]->grab().toImage().pixelColor(dotCentre).rgb(), primary.rgb());
}

}  // namespace

#include "client/features/project/project_detail_widget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include "client/features/project/project_detail_fixture.h"
#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/confirm_dialog.h"

namespace {

using testing_support::runTask;
using testing_support::waitUntil;

using ProjectDetailWidgetTest = testing_support::ProjectDetailTest;

TEST_F(ProjectDetailWidgetTest, OpensWithTheFirstGroupSelectedAndHidesTheNavigationBar) {
    auto* page = openDetail(1);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(appStore->showNavBar());
    EXPECT_EQ(page->title()->text(), "睡眠与情绪队列研究（1）");
    EXPECT_EQ(page->mainTabs()->tabText(0), "被试分组");
    EXPECT_EQ(page->mainTabs()->tabText(1), "科研成员");
    const auto& state = page->state();
    ASSERT_TRUE(state.groups.has_value());
    EXPECT_EQ(state.selectedGroup->id, state.groups->first().id);
    EXPECT_EQ(page->groupCards().size(), state.groups->size());
    EXPECT_EQ(state.subjectNavId, state.selectedGroup->subjectNavId);
    savePicture("project_detail_groups");
}

TEST_F(ProjectDetailWidgetTest, EnablingKeepsTheChangedGroupSelected) {
    auto* page = openDetail(1);
    ASSERT_NE(page, nullptr);
    const qint64 id = page->state().selectedGroup->id;
    const qint64 before = page->state().selectedGroup->status;
    QCheckBox* box = page->statusBox();
    ASSERT_NE(box, nullptr);
    box->click();
    EXPECT_TRUE(toasted("设置成功"));
    ASSERT_TRUE(waitUntil([page, before] {
        return page->state().selectedGroup->status != before && page->statusBox() &&
               page->statusBox()->isEnabled();
    }));
    EXPECT_EQ(page->state().selectedGroup->id, id);
    EXPECT_EQ(page->statusBox()->isChecked(), page->state().selectedGroup->status == 1);
}

TEST_F(ProjectDetailWidgetTest, RemovesAMemberAfterTheWarning) {
    auto* page = openDetail(1);
    ASSERT_NE(page, nullptr);
    page->mainTabs()->setCurrentIndex(1);
    ASSERT_TRUE(waitUntil([page] { return !page->memberCards().isEmpty(); }));
    const qsizetype before = page->state().members.size();
    const auto member = page->state().members.last();
    QPushButton* remove = nullptr;
    for (QPushButton* b : page->memberCards().last()->findChildren<QPushButton*>()) {
        if (b->text() == "移除") remove = b;
    }
    ASSERT_NE(remove, nullptr);
    remove->click();
    answerConfirm(false);
    remove->click();
    answerConfirm(true, "确定移除【" + member.userName + "】吗?");
    EXPECT_TRUE(toasted("移除成功"));
    EXPECT_TRUE(waitUntil([page, before] { return page->state().members.size() == before - 1; }));
    savePicture("project_detail_members");
}

TEST_F(ProjectDetailWidgetTest, CategoriesOfAnEarlierSelectionAreDropped) {
    // The first group's categories answer late; meanwhile a group without a navigation is chosen.
    server->injectFault("/workbench/queryResearchSchedule/101", {.delayMs = 400, .times = -1});
    router->go(QStringLiteral("/project/detail/1"));
    auto* page = this->page<client::ProjectDetailWidget>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitUntil([page] { return page->state().selectedGroup.has_value(); }));
    std::optional<models::ResearchGroup> withoutNavigation;
    for (const auto& group : *page->state().groups) {
        if (group.subjectNavId <= 0 && group.researchNavId <= 0) withoutNavigation = group;
    }
    ASSERT_TRUE(withoutNavigation.has_value());
    page->selectProjectGroup(*withoutNavigation);
    ASSERT_TRUE(waitUntil([this] { return dio->dio().requestsInFlight() == 0; }));
    EXPECT_EQ(page->state().selectedGroup->id, withoutNavigation->id);
    EXPECT_TRUE(page->state().subjectCategories.isEmpty());
}

TEST_F(ProjectDetailWidgetTest, AFailedStatusChangeLeavesTheCheckboxAsItWas) {
    auto* page = openDetail(1);
    ASSERT_NE(page, nullptr);
    const bool checked = page->statusBox()->isChecked();
    server->injectFault("/workbench/changeTaskGroupStatus", {.envelopeCode = 406});
    page->statusBox()->click();
    ASSERT_TRUE(waitUntil([page] { return page->statusBox() && page->statusBox()->isEnabled(); }));
    EXPECT_EQ(page->statusBox()->isChecked(), checked);
    EXPECT_FALSE(toasts->toasts.contains("设置成功"));
}

TEST_F(ProjectDetailWidgetTest, ReloginEmptiesThePageBeforeItLoadsAgain) {
    auto* page = openDetail(1);
    ASSERT_NE(page, nullptr);
    bool emptied = false;
    QObject::connect(page, &client::ProjectDetailWidget::rebuilt, page, [page, &emptied] {
        if (!page->state().groups && page->state().members.isEmpty()) emptied = true;
    });
    // The expert may not see the project: the page stays empty.
    const auto& s = server->settings();
    runTask(store->loginByPwd(s.expertPhone, s.expertPassword));
    router->go(QStringLiteral("/project/detail/1"));
    ASSERT_EQ(this->page<client::ProjectDetailWidget>(), page);
    framework::Application::emit(framework::EventType::relogin);
    EXPECT_TRUE(emptied);
    EXPECT_EQ(page->title()->text(), "（0）");
    EXPECT_FALSE(page->state().selectedGroup.has_value());
    EXPECT_TRUE(page->groupCards().isEmpty());
}

}  // namespace

namespace {

// Esc closes the sheet that is open, wherever the focus was, and leaves the page otherwise.
TEST_F(ProjectDetailWidgetTest, EscClosesAnOpenSheetAndOtherwiseLeavesThePage) {
    auto* page = openDetail(1);
    ASSERT_NE(page, nullptr);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const QString detail = router->location();
    const auto escape = [&] {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window.get(), Qt::Key_Escape);
    };

    page->mainTabs()->setCurrentIndex(1);
    QTest::mouseClick(page->addMemberButton(), Qt::LeftButton);
    ASSERT_NE(page->memberAddingView(), nullptr) << "新增科研成员";
    escape();
    EXPECT_EQ(page->memberAddingView(), nullptr);
    EXPECT_EQ(router->location(), detail);

    page->mainTabs()->setCurrentIndex(0);
    for (const bool editing : {false, true}) {
        SCOPED_TRACE(editing ? "修改项目分组" : "新增项目分组");
        page->openGroupEditor(editing);
        ASSERT_NE(page->groupEditor(), nullptr);
        escape();
        EXPECT_EQ(page->groupEditor(), nullptr);
        EXPECT_EQ(router->location(), detail);
    }

    escape();
    EXPECT_NE(router->location(), detail) << "without a sheet, Esc leaves the page";
}

// The group list is reached by Tab from the page's tabs, each entry drawn with its focus, and
// Enter chooses the focused group while the focus stays on it in the rebuilt list.
TEST_F(ProjectDetailWidgetTest, TheKeyboardReachesAndChoosesTheGroups) {
    auto* page = openDetail(1);
    ASSERT_NE(page, nullptr);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_GE(page->groupCards().size(), 2);
    // A layout shows its new children through a queued call; hidden widgets are no Tab stops.
    ASSERT_TRUE(waitUntil([&] { return page->groupCards()[1]->isVisible(); }));
    page->mainTabs()->setFocus(Qt::TabFocusReason);
    QStringList stops;
    for (int i = 0; i < 8 && QApplication::focusWidget() != page->groupCards()[0]; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        stops << QString::fromLatin1(QApplication::focusWidget()->metaObject()->className());
    }
    ASSERT_EQ(QApplication::focusWidget(), page->groupCards()[0]) << stops.join(u' ').toStdString();
    EXPECT_TRUE(page->groupCards()[0]->styleSheet().contains(":focus"));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), page->groupCards()[1]);
    const qint64 second = page->state().groups->at(1).id;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return page->state().selectedGroup->id == second; }));
    ASSERT_TRUE(waitUntil([&] {
        return page->groupCards().size() > 1 &&
               QApplication::focusWidget() == page->groupCards()[1];
    }));
}

}  // namespace

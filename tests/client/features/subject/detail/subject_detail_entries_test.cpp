// The general subject page's examiner and subject entry tabs against the stand-in: the trees
// without phases, the data entry route, issuing, the issued tasks with a refusal, and the user
// mode without any task action.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <memory>

#include "client/data/services/user_mode_gate.h"
#include "client/features/subject/detail/subject_detail.h"
#include "client/features/subject/internal_subject_fixture.h"
#include "client/features/subject/issued_tasks_block.h"
#include "client/features/subject/nav_entry_view.h"
#include "client/features/subject/subject_entries.h"
#include "client/features/subject/subject_routes.h"
#include "devserver/http_types.h"
#include "framework/components/nav_content_item_card.h"
#include "framework/components/user_task_card.h"
#include "framework/config/config.h"
#include "framework/platform/confirm_dialog.h"
#include "framework/widgets/dialogs.h"
#include "support/print_to.h"

namespace {

using testing_support::waitUntil;

class SubjectDetailEntriesTest : public testing_support::InternalSubjectTest {
protected:
    void TearDown() override {
        client::UserModeGate::setActive(false);
        InternalSubjectTest::TearDown();
    }
    // The general page of another edition than research, whose route numbers choose the tab.
    client::SubjectDetail* open(const QString& route, qint64 subjectId = 5) {
        useClinicalEdition();
        research->setUserSubject(subject(subjectId));
        // The routes build the general page outside the internal environment; the session
        // with the stand-in stays on the internal hosts.
        framework::Config::isInternal = false;
        router->go(route);
        framework::Config::isInternal = true;
        return page<client::SubjectDetail>();
    }
};

TEST_F(SubjectDetailEntriesTest, TheExaminerTabListsTheTreeOnceAndOpensTheDataEntry) {
    client::SubjectDetail* page = open(QStringLiteral("/subject/detail/1"));
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->tabBar()->count(), 3);
    EXPECT_EQ(page->tabBar()->tabText(0), QStringLiteral("主试录入"));
    EXPECT_EQ(page->tabBar()->tabText(1), QStringLiteral("被试录入"));
    EXPECT_EQ(page->tabBar()->tabText(2), QStringLiteral("全评数据"));
    EXPECT_EQ(page->currentTab(), 0);
    client::SubjectEntries* entries = page->entries();
    client::NavEntryView* view = entries->researchView();
    ASSERT_TRUE(waitUntil([&] { return !entries->state().researchRecords.isEmpty(); }));
    ASSERT_EQ(view->entryCards().size(), 2);
    EXPECT_TRUE(view->chipTexts().isEmpty()) << "this page shows no follow-up phases";
    EXPECT_EQ(entryCard(view, 0)->actionButton()->text(), QStringLiteral("开始录入"));
    const framework::NavContentNodeData quiz = entries->state().researchCategories[0].list[0];
    EXPECT_FALSE(entries->queryUserDataList(quiz, entries->state().researchRecords).isEmpty());

    // Choosing the tab again reloads only the records.
    const QString schedule = QStringLiteral("/workbench/queryResearchSchedule/102");
    const QString records = QStringLiteral("/user/querySimpleUserDataByJsonIds");
    ASSERT_EQ(queries(schedule), 1);
    const qsizetype recordQueries = queries(records);
    page->tabBar()->setCurrentIndex(2);
    page->tabBar()->setCurrentIndex(0);
    ASSERT_TRUE(waitUntil([&] { return queries(records) == recordQueries + 1; }));
    EXPECT_EQ(queries(schedule), 1);
    EXPECT_EQ(server->requestsTo(records).last().body["product"], -1);

    entryCard(view, 0)->actionButton()->click();
    ASSERT_TRUE(waitUntil(
        [&] { return router->location().startsWith(QStringLiteral("/subject/detail/entry/")); }));
    EXPECT_EQ(router->location(),
              QStringLiteral("/subject/detail/entry/10/301/%1/102/7/311/-1/-1/-1/5")
                  .arg(research->userSubject()->userId));
}

TEST_F(SubjectDetailEntriesTest, TheSubjectTabIssuesListsAndAbandonsTasksAndToastsRefusals) {
    client::SubjectDetail* page = open(QStringLiteral("/subject/detail/2"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->currentTab(), 1);
    client::SubjectEntries* entries = page->entries();
    client::NavEntryView* view = entries->subjectView();
    ASSERT_TRUE(waitUntil([&] { return view->entryCards().size() == 3; }));
    client::IssuedTasksBlock* tasks = entries->issuedTasks();
    ASSERT_NE(tasks->emptyLabel(), nullptr);
    EXPECT_TRUE(tasks->emptyLabel()->isVisibleTo(page));
    EXPECT_EQ(tasks->emptyLabel()->text(), QStringLiteral("暂无任务"));
    EXPECT_EQ(entryCard(view, 0)->actionButton()->text(), QStringLiteral("下发任务"));
    const QString records = QStringLiteral("/user/querySimpleUserDataByJsonIds");
    ASSERT_TRUE(waitUntil([&] { return queries(records) > 0; }));
    EXPECT_EQ(server->requestsTo(records).last().body["product"], framework::Config::productLine);

    entryCard(view, 0)->actionButton()->click();
    auto* dialog =
        page->window()->findChild<framework::CommonAlertDialog*>(QStringLiteral("issueDialog"));
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QPushButton*>(QStringLiteral("issueOnce"))->click();
    ASSERT_TRUE(waitUntil([&] { return toastCount(QStringLiteral("发送成功")) == 1; }));
    const auto sent = server->requestsTo(QStringLiteral("/workbench/distributeSubjectTask"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].body["groupId"], 5) << "the subject's id, as the server takes it";
    EXPECT_EQ(sent[0].body["taskExecuteType"], 1);
    EXPECT_EQ(sent[0].body["aliveTime"], 0) << "an empty validity never ends";
    EXPECT_EQ(sent[0].body["phase"], "0W") << "the group's first phase";
    ASSERT_TRUE(waitUntil([&] { return tasks->cards().size() == 1; }));
    EXPECT_FALSE(tasks->emptyLabel()->isVisibleTo(page));
    EXPECT_EQ(tasks->heading()->text(), QStringLiteral("已下发任务（1个）"));
    {
        // The card shows whole: the row's scroll area is as high as the card.
        QApplication::processEvents();
        QWidget* card = tasks->cards().value(0);
        ASSERT_NE(card, nullptr);
        // The row's viewport: the card's row lies in it.
        const QWidget* viewport = card->parentWidget()->parentWidget();
        EXPECT_GE(viewport->height(), card->height()) << "the card is cut off";
    }

    // A refused abandon shows the server's message and no success; a second try succeeds.
    const framework::UserTask issued = entries->state().taskPage->result->at(0);
    const QString path = QStringLiteral("/user/changeUserTaskStatus/%1/0").arg(issued.id);
    server->injectFault(path, {.envelopeCode = 406, .errorMsg = QStringLiteral("任务不属于您")});
    const QString question = QStringLiteral("确定废弃【%1】的【%2】吗？")
                                 .arg(research->userSubject()->name, issued.text);
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto* task = qobject_cast<framework::UserTaskCard*>(tasks->cards().value(0));
        ASSERT_NE(task, nullptr);
        ASSERT_NE(task->actionButton(), nullptr);
        task->actionButton()->click();
        QPointer<framework::ConfirmDialog> ask = confirmDialog(question);
        ASSERT_NE(ask.data(), nullptr);
        ask->confirmButton()->click();
        ASSERT_TRUE(waitUntil([&] {
            return toastCount(QStringLiteral("任务不属于您")) +
                       toastCount(QStringLiteral("废弃成功")) ==
                   attempt + 1;
        }));
    }
    EXPECT_EQ(toastCount(QStringLiteral("任务不属于您")), 1);
    EXPECT_EQ(toastCount(QStringLiteral("废弃成功")), 1);
    ASSERT_TRUE(waitUntil([&] {
        return entries->state().taskPage && entries->state().taskPage->result->at(0).status == 0;
    })) << "the list follows the abandon";
}

TEST_F(SubjectDetailEntriesTest, InUserModeNothingIsIssuedAbandonedOrEnabled) {
    useClinicalEdition();
    research->setUserSubject(subject(5));
    client::UserModeGate::setActive(true);
    // The kiosk's router keeps to its own pages: the page is built as its report opens it.
    auto owned =
        std::make_unique<client::SubjectDetail>(2, client::subjectPageServices(), window.get());
    client::SubjectDetail* page = owned.get();
    page->show();
    client::SubjectEntries* entries = page->entries();
    ASSERT_TRUE(waitUntil([&] { return entries->subjectView()->entryCards().size() == 3; }));
    EXPECT_EQ(entryCard(entries->subjectView(), 0)->actionButton(), nullptr);
    EXPECT_EQ(entries->issuedTasks()->abandonAllButton(), nullptr);
    entries->showIssueDialog(entries->state().subjectCategories[0].list[0]);
    entries->abandonAllTasks();
    EXPECT_EQ(
        page->window()->findChild<framework::CommonAlertDialog*>(QStringLiteral("issueDialog")),
        nullptr);
    EXPECT_EQ(page->findChildren<framework::ConfirmDialog*>().size(), 0);
    EXPECT_EQ(queries(QStringLiteral("/workbench/distributeSubjectTask")), 0);
}

TEST_F(SubjectDetailEntriesTest, TheTaskCalendarTakesTheWindowsWidthAndSevenTenthsOfItsHeight) {
    client::SubjectDetail* page = open(QStringLiteral("/subject/detail/2"));
    ASSERT_NE(page, nullptr);
    client::SubjectEntries* entries = page->entries();
    ASSERT_TRUE(waitUntil([&] { return entries->state().scheduleLoaded; }));
    entries->showTaskCalendar();
    auto* dialog = page->window()->findChild<framework::CommonAlertDialog*>(
        QStringLiteral("taskCalendarDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isLayer()) << "a layer of the window, not a window of its own";
    const QSize shell = page->window()->size();
    ASSERT_GE(shell.width(), 1000);
    QWidget* calendar = dialog->content();
    // Its own hint left it a few days wide between scroll bars.
    EXPECT_GE(calendar->width(), shell.width() - 100);
    EXPECT_LE(calendar->width(), shell.width());
    EXPECT_EQ(calendar->height(), shell.height() * 7 / 10);
    dialog->pop();
}

TEST_F(SubjectDetailEntriesTest, ASubjectWithoutAnAccountGetsNoTasksAndNoCalendar) {
    client::SubjectDetail* page = open(QStringLiteral("/subject/detail/2"), 6);
    ASSERT_NE(page, nullptr);
    client::SubjectEntries* entries = page->entries();
    ASSERT_TRUE(waitUntil([&] { return entries->state().scheduleLoaded; }));
    EXPECT_EQ(queries(QStringLiteral("/user/queryUserTaskPage")), 0);
    EXPECT_TRUE(entries->issuedTasks()->emptyLabel()->isVisibleTo(page));
    entries->showTaskCalendar();
    EXPECT_EQ(toastCount(QStringLiteral("被试未绑定账号")), 1);
}

}  // namespace

#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTest>

#include "client/features/subject/internal_subject.h"
#include "client/features/subject/internal_subject_fixture.h"
#include "client/features/subject/issued_tasks_block.h"
#include "client/features/subject/nav_entry_view.h"
#include "client/features/subject/subject_entries.h"
#include "devserver/http_types.h"
#include "framework/components/nav_content_item_card.h"
#include "framework/components/user_task_card.h"
#include "framework/platform/confirm_dialog.h"
#include "framework/platform/virtual_masonry_grid.h"
#include "framework/stores/auth_store.h"
#include "framework/widgets/dialogs.h"
#include "models/report/user_report.h"
#include "models/stores/user_store.h"
#include "support/print_to.h"
#include "widgets/card/result_cards.h"

namespace {

using testing_support::waitUntil;

TEST(SubjectEntriesRulesTest, FlowTypesGiveTheirDataKindAndValiditiesTheirMilliseconds) {
    const std::pair<qint64, qint64> kinds[] = {{3, 1}, {4, 1}, {8, 1}, {7, 16}, {6, 0}, {0, 0}};
    for (const auto& [flow, kind] : kinds) {
        EXPECT_EQ(client::SubjectEntries::dataKindOf(flow), kind) << flow;
    }
    const std::pair<const char*, std::optional<qint64>> validities[] = {
        {"", 0},
        {"30", 1'800'000},
        {"9999999999", 599'999'999'940'000},
        {"3.5", std::nullopt},
        {"abc", std::nullopt},
        {"-5", std::nullopt},
        {"+5", std::nullopt},
        {" 5", std::nullopt}};
    for (const auto& [text, ms] : validities) {
        EXPECT_EQ(client::SubjectEntries::aliveTimeOf(QString::fromUtf8(text)), ms) << text;
    }
}

class InternalSubjectScheduleTest : public testing_support::InternalSubjectTest {
protected:
    client::InternalSubject* open(const QString& route, qint64 subjectId = 5) {
        useClinicalEdition();
        closedProject();
        research->setUserSubject(subject(subjectId));
        router->go(route);
        return page<client::InternalSubject>();
    }
};

TEST_F(InternalSubjectScheduleTest, TheExaminerTabShowsThePhasesAndTheEntriesWithTheirRecords) {
    client::InternalSubject* page = open(QStringLiteral("/subject/detail/2"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->currentTab(), 1);
    client::NavEntryView* view = page->entries()->researchView();
    ASSERT_TRUE(waitUntil([&] { return !page->entries()->state().researchRecords.isEmpty(); }));
    QApplication::processEvents();
    const QStringList chips = view->chipTexts();
    ASSERT_EQ(chips.size(), 3);
    EXPECT_TRUE(chips[0].startsWith(QStringLiteral("0W "))) << chips[0].toStdString();
    EXPECT_TRUE(chips[1].startsWith(QStringLiteral("4W ")));
    EXPECT_TRUE(chips[2].startsWith(QStringLiteral("12W ")));
    EXPECT_FALSE(chips[0].endsWith(QStringLiteral("--"))) << "the subject has a base time";
    ASSERT_EQ(view->entryCards().size(), 2);
    EXPECT_EQ(entryCard(view, 0)->actionButton()->text(), QStringLiteral("开始录入"));
    // The phases and the category stand at the top at their own heights, not spread down the
    // page: the cards begin under a heading, the chips and the category's title.
    EXPECT_LT(entryCard(view, 0)->mapTo(view, QPoint()).y(), 250);
    const framework::NavContentNodeData quizEntry =
        page->entries()->state().researchCategories[0].list[0];
    EXPECT_EQ(page->entries()
                  ->queryUserDataList(quizEntry, page->entries()->state().researchRecords)
                  .size(),
              1)
        << "the answered questionnaire of phase 0W";

    // Another phase filters the cards without a request.
    const qsizetype recordQueries = queries(QStringLiteral("/user/querySimpleUserDataByJsonIds"));
    page->entries()->choosePhase(1);
    EXPECT_EQ(page->entries()->currentPhase(), QStringLiteral("4W"));
    EXPECT_TRUE(page->entries()
                    ->queryUserDataList(quizEntry, page->entries()->state().researchRecords)
                    .isEmpty());
    EXPECT_EQ(queries(QStringLiteral("/user/querySimpleUserDataByJsonIds")), recordQueries);
    page->entries()->choosePhase(0);

    // The questionnaire opens its data entry with the phase; the breathing entry refuses.
    entryCard(view, 0)->actionButton()->click();
    ASSERT_TRUE(waitUntil(
        [&] { return router->location().startsWith(QStringLiteral("/subject/detail/entry/")); }));
    EXPECT_EQ(router->location(),
              QStringLiteral("/subject/detail/entry/10/301/%1/102/7/311/-1/-1/-1/5")
                  .arg(research->userSubject()->userId));
    router->pop();
    ASSERT_TRUE(waitUntil([&] { return this->page<client::InternalSubject>() == page; }));
    entryCard(view, 1)->actionButton()->click();
    framework::ConfirmDialog* question = confirmDialog(QStringLiteral("此次是测试还是正式实验?"));
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->confirmButton()->text(), QStringLiteral("正式开始"));
    EXPECT_EQ(question->cancelButton()->text(), QStringLiteral("测试一下"));
    question->cancelButton()->click();
    EXPECT_TRUE(waitUntil([&] {
        return toastCount(QStringLiteral("您的设备暂时不支持测验流程,无法连接硬件设备")) == 1;
    }));
}

// The examiner tab's entry cards start at the left edge of their category, under its title, as
// everything else in the tab does; they do not stand centred in the page's width.
TEST_F(InternalSubjectScheduleTest, TheExaminerTabsEntryCardsStartUnderTheirCategoryTitle) {
    client::InternalSubject* page = open(QStringLiteral("/subject/detail/2"));
    ASSERT_NE(page, nullptr);
    client::NavEntryView* view = page->entries()->researchView();
    ASSERT_TRUE(waitUntil([&] { return view->entryCards().size() == 2; }));
    QApplication::processEvents();
    QWidget* first = entryCard(view, 0);
    QWidget* wrap = first->parentWidget();
    QWidget* title = nullptr;
    for (QLabel* label : wrap->parentWidget()->findChildren<QLabel*>()) {
        if (label->text().endsWith(QStringLiteral("个）"))) title = label->parentWidget();
    }
    ASSERT_NE(title, nullptr);
    ASSERT_GT(view->width(), 2 * first->width() + 200) << "room enough to tell left from centred";
    const int margin = wrap->layout()->contentsMargins().left();
    EXPECT_NEAR(first->mapTo(view, QPoint()).x(), title->mapTo(view, QPoint()).x(), margin);
    EXPECT_EQ(entryCard(view, 1)->y(), first->y()) << "the second card beside the first";
}

// A clicked phase chip stays, restyled, so it keeps the keyboard: Right reaches the next chip as
// after Tab and Space chooses it.
TEST_F(InternalSubjectScheduleTest, AClickedPhaseChipKeepsTheKeyboardForTheArrows) {
    client::InternalSubject* page = open(QStringLiteral("/subject/detail/2"));
    ASSERT_NE(page, nullptr);
    page->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page->window()));
    client::NavEntryView* view = page->entries()->researchView();
    ASSERT_TRUE(waitUntil([&] { return !page->entries()->state().researchRecords.isEmpty(); }));
    QApplication::processEvents();
    const auto chip = [&](int i) -> QPushButton* {
        const QString text = view->chipTexts().value(i);
        for (auto* button : view->findChildren<QPushButton*>()) {
            if (button->text() == text) return button;
        }
        return nullptr;
    };
    const auto chosen = [&](int i) {
        return chip(i) && chip(i)->styleSheet().contains(QStringLiteral("font-weight: bold"));
    };
    ASSERT_NE(chip(2), nullptr);
    ASSERT_TRUE(chosen(0));

    QTest::mouseClick(chip(1), Qt::LeftButton);
    EXPECT_EQ(page->entries()->currentPhase(), QStringLiteral("4W"));
    EXPECT_TRUE(chosen(1));
    EXPECT_FALSE(chosen(0));
    ASSERT_EQ(QApplication::focusWidget(), chip(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    ASSERT_EQ(QApplication::focusWidget(), chip(2));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(page->entries()->currentPhase(), QStringLiteral("12W"));
    EXPECT_TRUE(chosen(2));
    EXPECT_EQ(QApplication::focusWidget(), chip(2));
}

TEST_F(InternalSubjectScheduleTest, AnotherResearchersSubjectOpensNoEntryAndIssuesNothing) {
    useClinicalEdition();
    closedProject();
    models::UserSubject other = subject(6);
    other.researchId = store->userId() + 100;
    other.assistantId = std::nullopt;
    research->setUserSubject(other);
    router->go(QStringLiteral("/subject/detail/2"));
    client::InternalSubject* page = this->page<client::InternalSubject>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(
        waitUntil([&] { return page->entries()->researchView()->entryCards().size() == 2; }));
    // The subject list under the page has chosen its open project meanwhile; a closed one.
    ASSERT_TRUE(waitUntil([&] { return users->userProject() && users->userProject()->id == 1; }));
    closedProject();
    entryCard(page->entries()->researchView(), 0)->actionButton()->click();
    page->entries()->showIssueDialog(page->entries()->state().researchCategories[0].list[0]);
    page->entries()->abandonAllTasks();
    EXPECT_EQ(toastCount(QStringLiteral("您没有权限进行测验")), 3);
    EXPECT_EQ(
        page->window()->findChild<framework::CommonAlertDialog*>(QStringLiteral("issueDialog")),
        nullptr);
    EXPECT_EQ(this->page<client::InternalSubject>(), page) << "no data entry opened";
}

TEST_F(InternalSubjectScheduleTest, TheIssueDialogChecksTheValiditySendsTheTaskAndListsIt) {
    client::InternalSubject* page = open(QStringLiteral("/subject/detail/3"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->currentTab(), 2);
    ASSERT_TRUE(
        waitUntil([&] { return page->entries()->subjectView()->entryCards().size() == 3; }));
    EXPECT_TRUE(page->entries()->state().scheduleLoaded);
    EXPECT_FALSE(page->entries()->issuedTasks()->isVisibleTo(page)) << "no task was issued yet";
    EXPECT_EQ(entryCard(page->entries()->subjectView(), 0)->actionButton()->text(),
              QStringLiteral("下发任务"));

    // An entry without a JSON id cannot be issued.
    entryCard(page->entries()->subjectView(), 2)->actionButton()->click();
    auto* blocked =
        page->window()->findChild<framework::CommonAlertDialog*>(QStringLiteral("issueDialog"));
    ASSERT_NE(blocked, nullptr);
    EXPECT_FALSE(blocked->findChild<QPushButton*>(QStringLiteral("issueOnce"))->isEnabled());
    EXPECT_FALSE(blocked->findChild<QPushButton*>(QStringLiteral("issueResident"))->isEnabled());
    blocked->pop();
    QTest::qWait(0);

    entryCard(page->entries()->subjectView(), 0)->actionButton()->click();
    QPointer<framework::CommonAlertDialog> dialog =
        page->window()->findChild<framework::CommonAlertDialog*>(QStringLiteral("issueDialog"));
    ASSERT_NE(dialog.data(), nullptr);
    EXPECT_FALSE(dialog->isDismissible());
    EXPECT_TRUE(dialog->findChild<QRadioButton*>(QStringLiteral("noMessage"))->isChecked());
    auto* validity = dialog->findChild<QLineEdit*>(QStringLiteral("validity"));
    for (const char* bad : {"3.5", "abc", "-5"}) {
        validity->setText(QString::fromUtf8(bad));
        dialog->findChild<QPushButton*>(QStringLiteral("issueOnce"))->click();
    }
    EXPECT_EQ(toastCount(QStringLiteral("请输入正确的有效时间")), 3);
    EXPECT_EQ(queries(QStringLiteral("/workbench/distributeSubjectTask")), 0);
    validity->setText(QStringLiteral("30"));
    dialog->findChild<QRadioButton*>(QStringLiteral("withMessage"))->click();
    dialog->findChild<QPushButton*>(QStringLiteral("issueResident"))->click();
    EXPECT_TRUE(!dialog || !dialog->isVisible()) << "closed without waiting for the reply";
    ASSERT_TRUE(waitUntil([&] { return toastCount(QStringLiteral("发送成功")) == 1; }));
    const auto sent = server->requestsTo(QStringLiteral("/workbench/distributeSubjectTask"));
    ASSERT_EQ(sent.size(), 1);
    const framework::Json& body = sent[0].body;
    EXPECT_EQ(body["subjectId"], 5);
    EXPECT_EQ(body["groupId"], 5) << "the subject's id twice, as the server takes it";
    EXPECT_EQ(body["jsonId"], 401);
    EXPECT_EQ(body["parentId"], 101);
    EXPECT_EQ(body["taskExecuteType"], 2);
    EXPECT_EQ(body["aliveTime"], 1'800'000);
    EXPECT_EQ(body["pushWithMsg"], 1);
    EXPECT_EQ(body["phase"], "0W");
    ASSERT_TRUE(waitUntil([&] { return page->entries()->issuedTasks()->isVisibleTo(page); }));
    EXPECT_EQ(page->entries()->issuedTasks()->heading()->text(),
              QStringLiteral("已下发任务（1个）"));
    EXPECT_NE(page->entries()->issuedTasks()->abandonAllButton(), nullptr);
    const framework::UserTask& issued = page->entries()->state().taskPage->result->at(0);
    EXPECT_EQ(issued.text, QStringLiteral("广泛性焦虑量表 GAD-7")) << "named after its entry";
    EXPECT_EQ(issued.typeName(), QStringLiteral("问卷"));

    // Abandoning asks first; a refusal shows the server's message.
    auto* task =
        qobject_cast<framework::UserTaskCard*>(page->entries()->issuedTasks()->cards().value(0));
    ASSERT_NE(task, nullptr);
    ASSERT_NE(task->actionButton(), nullptr);
    server->injectFault(QStringLiteral("/user/changeUserTaskStatus/%1/0")
                            .arg(page->entries()->state().taskPage->result->at(0).id),
                        {.envelopeCode = 406, .errorMsg = QStringLiteral("任务不属于您")});
    task->actionButton()->click();
    framework::ConfirmDialog* ask =
        confirmDialog(QStringLiteral("确定废弃【%1】的【%2】吗？")
                          .arg(research->userSubject()->name,
                               page->entries()->state().taskPage->result->at(0).text));
    ASSERT_NE(ask, nullptr);
    ask->confirmButton()->click();
    EXPECT_TRUE(waitUntil([&] { return toastCount(QStringLiteral("任务不属于您")) == 1; }));
    EXPECT_EQ(toastCount(QStringLiteral("废弃成功")), 0);
    savePicture(QStringLiteral("internal_subject_subject_tab"));
}

TEST_F(InternalSubjectScheduleTest, ARefusedIssueIsToastedWithTheServersMessage) {
    client::InternalSubject* page = open(QStringLiteral("/subject/detail/3"));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(
        waitUntil([&] { return page->entries()->subjectView()->entryCards().size() == 3; }));
    server->injectFault(QStringLiteral("/workbench/distributeSubjectTask"),
                        {.envelopeCode = 406, .errorMsg = QStringLiteral("被试不存在")});
    entryCard(page->entries()->subjectView(), 0)->actionButton()->click();
    auto* dialog =
        page->window()->findChild<framework::CommonAlertDialog*>(QStringLiteral("issueDialog"));
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QPushButton*>(QStringLiteral("issueOnce"))->click();
    EXPECT_TRUE(waitUntil([&] { return toastCount(QStringLiteral("被试不存在")) == 1; }));
    EXPECT_EQ(toastCount(QStringLiteral("发送成功")), 0);
}

TEST_F(InternalSubjectScheduleTest, TheAssessmentTabIsOneListRowPerDayEachMadeNearTheView) {
    client::InternalSubject* page = open(QStringLiteral("/subject/detail/4"));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitUntil([&] { return page->state().dataDetails.has_value(); }));
    const auto& days = page->state().dataDetails->navList;
    ASSERT_FALSE(days.isEmpty());
    framework::VirtualMasonryGrid* rows = page->dataView();
    rows->relayout();
    ASSERT_EQ(rows->itemCount(), days.size());
    const QString last = QStringLiteral("day:%1").arg(days.size() - 1);
    rows->scrollToItem(rows->itemOfKey(last));
    QWidget* row = rows->liveWidget(last);
    ASSERT_NE(row, nullptr);
    QStringList texts;
    for (auto* label : row->findChildren<QLabel*>()) texts.append(label->text());
    EXPECT_TRUE(texts.contains(days.last().text)) << texts.join(u',').toStdString();
}

TEST_F(InternalSubjectScheduleTest, TheAssessmentTabShowsTheResultsByDayAndOpensTheirDataEntry) {
    client::InternalSubject* page = open(QStringLiteral("/subject/detail/4"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->currentTab(), 3);
    ASSERT_TRUE(waitUntil([&] { return page->state().dataDetails.has_value(); }));
    EXPECT_FALSE(page->state().dataDetails->navList.isEmpty());
    QFrame* result = nullptr;
    ASSERT_TRUE(waitUntil([&] {  // the day rows are made on the next layout pass
        result = page->dataView()->findChild<QFrame*>(QStringLiteral("quizResult"));
        return result != nullptr;
    }));
    QTest::mouseClick(result, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(waitUntil(
        [&] { return router->location().startsWith(QStringLiteral("/subject/detail/entry/")); }));
    const QStringList segments = router->location().split(u'/');
    ASSERT_EQ(segments.size(), 14);
    EXPECT_EQ(segments[10], QStringLiteral("9001")) << "the result's id as its revert id";
    EXPECT_EQ(segments[13], QStringLiteral("5")) << "the subject's id as the twin";
}

// The review route is captured, so the test sees what the report card hands it.
class InternalSubjectReportTest : public InternalSubjectScheduleTest {
protected:
    void SetUp() override {
        captureShellRoute(QStringLiteral("/subject/detail/psyReportReview"));
        InternalSubjectScheduleTest::SetUp();
    }
};

TEST_F(InternalSubjectReportTest, APhysiologicalReportOpensItsReviewWithTheReport) {
    client::InternalSubject* page = open(QStringLiteral("/subject/detail/4"));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitUntil([&] { return page->state().dataDetails.has_value(); }));
    // The stand-in's report whose local folder exists on every machine (the temporary folder).
    const QString title = QStringLiteral("生理信号报告（外部路径）");
    widgets::UserReportCard* card = nullptr;
    framework::VirtualMasonryGrid* rows = page->dataView();
    for (qsizetype day = 0; !card && day < page->state().dataDetails->navList.size(); ++day) {
        const QString key = QStringLiteral("day:%1").arg(day);
        rows->scrollToItem(rows->itemOfKey(key));
        waitUntil([&] { return rows->liveWidget(key) != nullptr; });
        if (QWidget* row = rows->liveWidget(key)) {
            for (auto* c : row->findChildren<widgets::UserReportCard*>()) {
                if (c->findChild<QLabel*>(QStringLiteral("cardTitle"))->text() == title) card = c;
            }
        }
    }
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->available());
    card->viewButton()->click();
    ASSERT_TRUE(waitUntil(
        [&] { return router->location() == QStringLiteral("/subject/detail/psyReportReview"); }));
    ASSERT_TRUE(captured.has_value());
    ASSERT_TRUE(captured->extra.canConvert<models::UserReport>())
        << "the review page shows \"数据异常,无法查看\" without the report";
    const auto report = captured->extra.value<models::UserReport>();
    EXPECT_EQ(report.text, title);
    EXPECT_EQ(report.type, 102);
}

}  // namespace

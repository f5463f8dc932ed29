#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include "client/data/services/user_mode_gate.h"
#include "client/data/services/user_mode_persistence.h"
#include "client/data/stores/project_store.h"
#include "client/features/subject/internal_subject.h"
#include "client/features/subject/internal_subject_fixture.h"
#include "client/features/subject/issued_tasks_block.h"
#include "client/features/subject/nav_entry_view.h"
#include "framework/components/nav_content_item_card.h"
#include "framework/widgets/dialogs.h"
#include "support/log_capture.h"
#include "support/print_to.h"

namespace {

using testing_support::runTask;
using testing_support::waitUntil;

class InternalSubjectModeTest : public testing_support::InternalSubjectTest {
protected:
    client::InternalSubject* open(qint64 subjectId, const QString& route) {
        useClinicalEdition();
        closedProject();
        research->setUserSubject(subject(subjectId));
        router->go(route);
        return page<client::InternalSubject>();
    }
    // The page on top once it shows subject mode; null when none does.
    client::InternalSubject* kiosk() {
        client::InternalSubject* shown = nullptr;
        waitUntil([&] {
            shown = page<client::InternalSubject>();
            return shown && shown->inSubjectMode();
        });
        return shown && shown->inSubjectMode() ? shown : nullptr;
    }
    // "被试模式" on subject 5's page. The gate then sends the shell to the kiosk's home, which
    // opens the subject's page again at "/subject/detail", in subject mode.
    client::InternalSubject* enter() {
        client::InternalSubject* shown = open(5, QStringLiteral("/subject/detail/1"));
        if (!shown) return nullptr;
        shown->findChild<QPushButton*>(QStringLiteral("enterSubjectMode"))->click();
        waitUntil([&] { return router->location() == QStringLiteral("/subject/detail"); });
        return kiosk();
    }
};

TEST_F(InternalSubjectModeTest, SubjectModeLeavesOnlyTheSubjectsEntriesAndSetsTheGate) {
    client::InternalSubject* page = enter();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(client::UserModeGate::isActive());
    EXPECT_TRUE(runTask(client::UserModePersistence::isActive()));
    EXPECT_TRUE(page->subjectModeView()->isVisible());
    EXPECT_FALSE(page->tabBar()->isVisible());
    EXPECT_FALSE(page->findChild<QToolButton*>(QStringLiteral("appBarBack"))->isVisible())
        << "no way back out of subject mode";
    EXPECT_EQ(page->subjectModeTitle()->text(), research->userSubject()->name);
    ASSERT_TRUE(waitUntil([&] { return page->subjectModeEntries()->entryCards().size() == 3; }));
    auto* card =
        qobject_cast<framework::NavContentItemCard*>(page->subjectModeEntries()->entryCards()[0]);
    EXPECT_EQ(card->actionButton()->text(), QStringLiteral("开始录入"));
    EXPECT_EQ(page->subjectModeTasks()->abandonAllButton(), nullptr);

    // Its entries open their data entry, which the gate lets through.
    card->actionButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        return router->location().startsWith(QStringLiteral("/subject/detail/entry/7/401/"));
    }));
    EXPECT_TRUE(client::UserModeGate::allows(router->location()));
}

TEST_F(InternalSubjectModeTest, LeavingAsksForThePasswordWhichTheServerChecks) {
    client::InternalSubject* page = enter();
    ASSERT_NE(page, nullptr);
    testing_support::LogCapture log;
    page->findChild<QPushButton*>(QStringLiteral("exitSubjectMode"))->click();
    QPointer<framework::CommonAlertDialog> dialog =
        page->window()->findChild<framework::CommonAlertDialog*>(QStringLiteral("passwordDialog"));
    ASSERT_NE(dialog.data(), nullptr);
    EXPECT_FALSE(dialog->isDismissible());
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("password"));
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    EXPECT_EQ(field->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, field),
              0x2022);
    auto* confirm = dialog->findChild<QPushButton*>(QStringLiteral("confirmPassword"));
    confirm->click();
    EXPECT_EQ(toastCount(QStringLiteral("请输入密码")), 1);
    field->setText(QStringLiteral("wrong-secret-1"));
    confirm->click();
    ASSERT_TRUE(waitUntil([&] { return toastCount(QStringLiteral("密码错误")) == 1; }));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(field->text(), QStringLiteral("wrong-secret-1"));
    const QString password = server->settings().demoPassword;
    field->setText(password);
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !page->inSubjectMode(); }));
    EXPECT_TRUE(!dialog || !dialog->isVisible());
    EXPECT_FALSE(client::UserModeGate::isActive());
    EXPECT_FALSE(runTask(client::UserModePersistence::isActive()));
    EXPECT_TRUE(page->tabBar()->isVisible());
    EXPECT_FALSE(log.contains(password));
    EXPECT_FALSE(log.contains(QStringLiteral("wrong-secret-1")));
}

TEST_F(InternalSubjectModeTest, ASavedKioskReturnsForItsSubjectAndTheGateKeepsAnyPageInIt) {
    ASSERT_NE(enter(), nullptr);
    // A restart: the saved context remains while the gate starts unset.
    client::UserModeGate::setActive(false);
    router->go(QStringLiteral("/start"));
    ASSERT_NE(open(5, QStringLiteral("/subject/detail/2")), nullptr);
    EXPECT_NE(kiosk(), nullptr);
    EXPECT_TRUE(client::UserModeGate::isActive());

    client::UserModeGate::setActive(false);
    router->go(QStringLiteral("/start"));
    client::InternalSubject* other = open(6, QStringLiteral("/subject/detail/2"));
    ASSERT_NE(other, nullptr);
    QTest::qWait(200);
    EXPECT_FALSE(other->inSubjectMode()) << "another subject's kiosk is the shell's to restore";
    EXPECT_FALSE(client::UserModeGate::isActive());

    // While the gate is set the page opens in subject mode whatever brought it there.
    client::UserModeGate::setActive(true);
    client::InternalSubject* gated = open(6, QStringLiteral("/subject/detail"));
    ASSERT_NE(gated, nullptr);
    EXPECT_TRUE(waitUntil([&] { return gated->inSubjectMode(); }));
}

// After a restart the kiosk may open before any list has loaded the account's groups: the page
// loads them itself and shows the subject's entries, not "暂无内容".
TEST_F(InternalSubjectModeTest, AKioskOpenedBeforeAnyListLoadsTheGroupAndShowsTheEntries) {
    ASSERT_NE(enter(), nullptr);
    client::UserModeGate::setActive(false);
    router->go(QStringLiteral("/start"));
    getIt<client::ProjectStore>()->clear();
    client::UserModeGate::setActive(true);
    client::InternalSubject* page = open(5, QStringLiteral("/subject/detail"));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitUntil([&] { return page->inSubjectMode(); }));
    EXPECT_TRUE(waitUntil([&] { return page->subjectModeEntries()->entryCards().size() == 3; }));
}

}  // namespace

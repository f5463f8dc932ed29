#include "client/features/project/schedule/schedule_screen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include "client/data/stores/project_store.h"
#include "client/features/project/batch_issue_dialog.h"
#include "client/features/project/nav_category_picker.h"
#include "client/features/project/schedule/group_node_config_widget.h"
#include "client/features/project/schedule/push_plan_actions.h"
#include "client/features/project/schedule/push_plan_card.h"
#include "client/features/project/schedule/schedule_config_sub_edit_view.h"
#include "client/features/project/schedule/schedule_config_sub_widget.h"
#include "client/features/project/schedule/schedule_fixture.h"
#include "framework/components/nav_content_item_card.h"
#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/data/sharedpref/shared_preference_helper.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/paginator.h"
#include "framework/platform/text_editing_controller.h"
#include "framework/widgets/dialogs.h"
#include "support/print_to.h"

namespace {

using testing_support::runTask;
using testing_support::waitUntil;

class ScheduleScreenTest : public testing_support::ScheduleTest {
protected:
    client::ScheduleScreen* openSchedule() {
        router->go(QStringLiteral("/schedule"));
        auto* screen = page<client::ScheduleScreen>();
        EXPECT_NE(screen, nullptr);
        if (screen) {
            EXPECT_TRUE(waitUntil([screen] { return screen->categories().size() == 3; }));
        }
        return screen;
    }

    static QStringList items(QComboBox* box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i) out.append(box->itemText(i));
        return out;
    }

    void clickTab(client::ScheduleScreen* screen, int index) {
        QTabBar* tabs = screen->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    }

    QList<client::PushPlanCard*> cards(client::ScheduleScreen* screen) {
        QList<client::PushPlanCard*> out;
        for (auto* card : screen->findChildren<client::PushPlanCard*>()) {
            if (card->isVisible()) out.append(card);
        }
        return out;
    }

    client::PushPlanCard* card(client::ScheduleScreen* screen, qint64 planId) {
        for (auto* c : cards(screen)) {
            if (c->plan().id == planId) return c;
        }
        return nullptr;
    }

    void choose(QComboBox* box, const QString& value) {
        const int index = box->findData(value);
        ASSERT_GE(index, 0) << value.toStdString();
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
    }
};

TEST_F(ScheduleScreenTest, AFirstStartTakesTheFirstProjectAndGroupAndPlansSaveTheDefaults) {
    auto* screen = openSchedule();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(appStore->showNavBar());
    EXPECT_EQ(screen->projectId(), 1);
    EXPECT_EQ(screen->groupId(), 7);
    EXPECT_EQ(items(screen->projectDropdown()).size(), 3);
    EXPECT_EQ(screen->groupDropdown()->currentData().toString(), QStringLiteral("7"));
    EXPECT_EQ(screen->configList().first().name, QStringLiteral("无"));
    EXPECT_EQ(runTask(prefs->defGroup()), -1) << "no plans loaded yet";

    clickTab(screen, 1);
    ASSERT_TRUE(waitUntil([this, screen] { return cards(screen).size() == 8; }));
    const auto request = server->requestsTo("/workbench/queryTaskSchedulePage").last().body;
    EXPECT_EQ(request["size"], 12);
    EXPECT_EQ(request["parentId"], -1);
    EXPECT_EQ(request["navType"], 11);
    EXPECT_EQ(runTask(prefs->defProj()), 1);
    EXPECT_EQ(runTask(prefs->defGroup()), 7);
    EXPECT_EQ(card(screen, 2)->details().at(2), QStringLiteral("24H下发时间: 09:00 - 12:00"));
    // The demo's plans were last reset hours ago, not in 1970.
    const QString reset = card(screen, 2)->footerTexts().first();
    ASSERT_TRUE(reset.startsWith(QStringLiteral("最近重置："))) << reset.toStdString();
    const QDateTime resetAt =
        QDateTime::fromString(reset.mid(5), QStringLiteral("yyyy-MM-dd HH:mm"));
    EXPECT_GT(resetAt, QDateTime::currentDateTime().addDays(-2)) << reset.toStdString();

    // "刷新" shows the configuration again; the tab index is the only source.
    screen->findChild<QPushButton*>(QStringLiteral("refreshButton"))->click();
    ASSERT_TRUE(waitUntil([screen] { return screen->tabIndex() == 0; }));
    EXPECT_EQ(screen->tabBar()->currentIndex(), 0);
}

// After a click on a tab Left and Right change the tab and its page, as a click does.
TEST_F(ScheduleScreenTest, ArrowsChangeTheTabAndItsPageAfterAClick) {
    auto* screen = openSchedule();
    ASSERT_NE(screen, nullptr);
    screen->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen->window()));
    clickTab(screen, 1);
    ASSERT_EQ(screen->tabIndex(), 1);
    ASSERT_TRUE(waitUntil([this, screen] { return cards(screen).size() == 8; }));
    ASSERT_EQ(QApplication::focusWidget(), screen->tabBar());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    EXPECT_EQ(screen->tabIndex(), 0);
    EXPECT_EQ(screen->tabBar()->currentIndex(), 0);
    EXPECT_TRUE(waitUntil([this, screen] { return cards(screen).isEmpty(); }))
        << "the configuration page replaces the plans";
    const qsizetype pages = server->requestsTo("/workbench/queryTaskSchedulePage").size();
    ASSERT_EQ(QApplication::focusWidget(), screen->tabBar());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(screen->tabIndex(), 1);
    EXPECT_TRUE(waitUntil([&] {
        return server->requestsTo("/workbench/queryTaskSchedulePage").size() > pages;
    })) << "the plans are asked for again";
    // Once: the configuration's categories, still loading at the key, ask for nothing more.
    QTest::qWait(300);
    EXPECT_EQ(server->requestsTo("/workbench/queryTaskSchedulePage").size(), pages + 1);
    EXPECT_TRUE(waitUntil([this, screen] { return cards(screen).size() == 8; }));
    EXPECT_EQ(QApplication::focusWidget(), screen->tabBar());
}

TEST_F(ScheduleScreenTest, AProjectWithoutGroupsEmptiesTheListsAndKeepsNoStaleGroup) {
    auto* screen = openSchedule();
    ASSERT_NE(screen, nullptr);
    const auto plansBefore = server->requestsTo("/workbench/queryTaskSchedulePage").size();
    choose(screen->projectDropdown(), QStringLiteral("2"));
    EXPECT_EQ(screen->groupDropdown()->count(), 0);
    EXPECT_TRUE(screen->categories().isEmpty());
    EXPECT_FALSE(screen->planPage().has_value());
    EXPECT_EQ(screen->groupId(), -1);
    QTest::qWait(50);
    EXPECT_EQ(server->requestsTo("/workbench/queryTaskSchedulePage").size(), plansBefore);

    choose(screen->projectDropdown(), QStringLiteral("1"));
    ASSERT_TRUE(waitUntil([screen] { return screen->planPage().has_value(); }))
        << "a project change loads the plans on the configuration tab too";
    EXPECT_EQ(items(screen->groupDropdown()).first(), QStringLiteral("干预组"));
    const QString zeroNav = screen->groupDropdown()->itemData(2).toString();
    choose(screen->groupDropdown(), zeroNav);
    ASSERT_TRUE(waitUntil([screen, zeroNav] {
        return screen->groupId() == zeroNav.toLongLong() && screen->categories().isEmpty();
    }));
    EXPECT_NE(screen->findChild<client::NavCategoryPicker*>(), nullptr);
}

TEST_F(ScheduleScreenTest, ABatchIssueChecksTheValidityAndSendsOnceToTheGroup) {
    auto* screen = openSchedule();
    ASSERT_NE(screen, nullptr);
    QPushButton* issue = nullptr;
    for (auto* c : screen->findChildren<framework::NavContentItemCard*>()) {
        if (c->actionButton() && c->actionButton()->isEnabled() && c->isVisible()) {
            issue = c->actionButton();
            break;
        }
    }
    ASSERT_NE(issue, nullptr);
    EXPECT_EQ(issue->text(), QStringLiteral("批量下发"));
    issue->click();
    client::BatchIssueDialog* dialog = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (dialog = window->findChild<client::BatchIssueDialog*>()); }));
    dialog->aliveTimeEdit()->setText(QStringLiteral("1.5"));
    dialog->singleButton()->click();
    ASSERT_TRUE(toasted(QStringLiteral("请输入正确的有效时间")));
    EXPECT_TRUE(dialog->isVisible());
    dialog->smsButtons()->button(1)->click();
    dialog->aliveTimeEdit()->setText(QStringLiteral("30"));
    dialog->singleButton()->click();
    ASSERT_TRUE(toasted(QStringLiteral("发送成功")));
    const auto sent = server->requestsTo("/workbench/distributeUserGroupTask");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.last().body["groupId"], 7);
    EXPECT_EQ(sent.last().body["parentId"], 101);
    EXPECT_EQ(sent.last().body["aliveTime"], 1'800'000);
    EXPECT_EQ(sent.last().body["taskExecuteType"], 1);
    EXPECT_EQ(sent.last().body["pushWithMsg"], 1);
}

TEST_F(ScheduleScreenTest, ATestRunShowsItsLogAndAFailedOneEndsTheSpinner) {
    auto* screen = openSchedule();
    ASSERT_NE(screen, nullptr);
    clickTab(screen, 1);
    ASSERT_TRUE(waitUntil([this, screen] { return card(screen, 3) != nullptr; }));
    card(screen, 3)->testButton()->click();
    EXPECT_TRUE(screen->actions()->testRunning());
    ASSERT_TRUE(waitUntil([screen] { return !screen->actions()->testRunning(); }))
        << "a failed test run ends the running state";
    ASSERT_TRUE(waitUntil([this, screen] { return card(screen, 1) != nullptr; }));
    card(screen, 1)->testButton()->click();
    ASSERT_TRUE(waitUntil([this, screen] { return card(screen, 1)->spinner() != nullptr; }));
    card(screen, 2)->testButton()->click();
    EXPECT_TRUE(toasted(QStringLiteral("正在试运行中，请稍后")));
    QWidget* log = nullptr;
    ASSERT_TRUE(waitUntil([&log] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible()) continue;
            if ((log = w->findChild<QWidget*>(QStringLiteral("testRunLog")))) return true;
        }
        return false;
    }));
    // Its title row: the green network-check icon and the button 关闭, which closes it.
    auto* dialog = qobject_cast<QDialog*>(log->window());
    for (QWidget* w = log; w && !dialog; w = w->parentWidget()) dialog = qobject_cast<QDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    auto* icon = dialog->findChild<QLabel*>(QStringLiteral("dialogTitleIcon"));
    ASSERT_NE(icon, nullptr);
    const QImage drawn = icon->pixmap().toImage();
    ASSERT_FALSE(drawn.isNull());
    bool green = false;
    for (int y = 0; y < drawn.height() && !green; ++y) {
        for (int x = 0; x < drawn.width() && !green; ++x) {
            const QColor c = drawn.pixelColor(x, y);
            green = c.alpha() > 128 && c.green() > c.red() + 40;
        }
    }
    EXPECT_TRUE(green) << "the network-check icon is drawn in green";
    auto* close = dialog->findChild<QPushButton*>(QStringLiteral("dialogCloseButton"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), QStringLiteral("关闭"));
    EXPECT_FALSE(close->icon().isNull());
    close->click();
    EXPECT_TRUE(waitUntil([&] { return !log->isVisible(); }));
}

TEST_F(ScheduleScreenTest, ConfiguringACategoryReplacesThePageUntilReturn) {
    auto* screen = openSchedule();
    ASSERT_NE(screen, nullptr);
    auto* configure = screen->findChild<QAbstractButton*>(QStringLiteral("configurePlan"));
    ASSERT_NE(configure, nullptr);
    configure->click();
    ASSERT_NE(screen->editor(), nullptr);
    ASSERT_TRUE(waitUntil([screen] { return !screen->editor()->loading(); }));
    EXPECT_FALSE(screen->tabBar()->isVisible());
    screen->editor()->findChild<QAbstractButton*>(QStringLiteral("closeButton"))->click();
    EXPECT_EQ(screen->editor(), nullptr);
    EXPECT_TRUE(screen->tabBar()->isVisible());
}

TEST_F(ScheduleScreenTest, SwitchingTheAccountEmptiesTheDropdownsBeforeTheNewProjectsArrive) {
    auto* screen = openSchedule();
    ASSERT_NE(screen, nullptr);
    framework::Application::emit(framework::EventType::relogin);
    EXPECT_EQ(screen->projectDropdown()->count(), 0);
    EXPECT_EQ(screen->groupDropdown()->count(), 0);
    EXPECT_TRUE(screen->categories().isEmpty());
    ASSERT_TRUE(waitUntil([screen] { return screen->projectDropdown()->count() == 3; }));
    ASSERT_TRUE(waitUntil([screen] { return screen->categories().size() == 3; }));
}

TEST_F(ScheduleScreenTest, SubjectPlansListOverPagesAndTheEditorSavesOneSubjectsPlan) {
    auto* screen = openSchedule();
    ASSERT_NE(screen, nullptr);
    clickTab(screen, 1);
    ASSERT_TRUE(waitUntil([this, screen] { return card(screen, 8) != nullptr; }));
    card(screen, 8)->subjectPlansButton()->click();
    client::ScheduleConfigSubWidget* plans = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (plans = page<client::ScheduleConfigSubWidget>()); }));
    EXPECT_FALSE(appStore->showNavBar());
    EXPECT_TRUE(plans->titleText().startsWith(QStringLiteral("干预组(")));
    ASSERT_TRUE(waitUntil([plans] { return plans->planPage().has_value(); }));
    EXPECT_EQ(plans->planPage()->page.total, 14);
    EXPECT_EQ(plans->findChild<framework::Paginator*>()->pageCount(), 2);
    EXPECT_EQ(server->requestsTo("/workbench/queryTaskSchedulePage").last().body["parentId"], 8);

    Q_EMIT plans->findChild<framework::Paginator*>()->pageChanged(1);
    ASSERT_TRUE(waitUntil([plans] { return plans->planPage()->page.current == 2; }));
    // The new page's cards are shown by a queued call.
    client::PushPlanCard* child = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (auto* c : plans->findChildren<client::PushPlanCard*>()) {
            if (c->isVisible() && c->plan().userSubject) child = c;
        }
        return child != nullptr;
    }));
    child->editButton()->click();
    framework::CommonAlertDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        dialog =
            window->findChild<framework::CommonAlertDialog*>(QStringLiteral("subjectPlanEditor"));
        return dialog && dialog->isVisible();
    }));
    EXPECT_TRUE(dialog->findChild<QLabel*>(QStringLiteral("editorTitle"))
                    ->text()
                    .endsWith(QStringLiteral(" 个性化配置")));
    auto* editor = dialog->findChild<client::ScheduleConfigSubEditView*>();
    ASSERT_TRUE(waitUntil([editor] { return editor->updateButton() != nullptr; }));
    editor->controller(QStringLiteral("intervalTime"))->setText(QStringLiteral("30"));
    editor->controller(QStringLiteral("planStartDay"))->setText(QStringLiteral("1"));
    editor->controller(QStringLiteral("planEndDay"))->setText(QStringLiteral("3"));
    editor->updateButton()->click();
    ASSERT_TRUE(toasted(QStringLiteral("保存成功")));
    const auto update = server->requestsTo("/workbench/taskScheduleUpdate").last().body;
    EXPECT_EQ(update["taskConfig"]["intervalTime"], 30 * 60'000);
    EXPECT_FALSE(update["taskConfig"].contains("executeType")) << "the first save after opening";

    const auto before = server->requestsTo("/workbench/queryTaskSchedulePage").size();
    dialog->findChild<QAbstractButton*>(QStringLiteral("editorClose"))->click();
    ASSERT_TRUE(waitUntil([this, before] {
        return server->requestsTo("/workbench/queryTaskSchedulePage").size() > before;
    }));
    EXPECT_EQ(server->requestsTo("/workbench/queryTaskSchedulePage").last().body["current"], 2)
        << "the page last chosen";
}

}  // namespace

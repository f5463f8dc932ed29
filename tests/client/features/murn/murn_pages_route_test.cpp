#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "client/app/router.h"
#include "client/features/common/global.h"
#include "client/features/dashboard/dashboard.h"
#include "client/features/dashboard/murn_chat_entry.h"
#include "client/features/murn/murn_chat_page_fixture.h"
#include "framework/config/application.h"
#include "framework/platform/confirm_dialog.h"
#include "framework/stores/app_store.h"
#include "framework/stores/auth_store.h"
#include "framework/widgets/back_arrow_button.h"
#include "framework/widgets/preview.h"
#include "quintarel/network/murn_cloud_api.h"
#include "quintarel/pages/memory_editor_page/memory_editor_page.h"
#include "quintarel/pages/murn_chat_page/murn_chat_page.h"
#include "quintarel/pages/murn_chat_page/murn_chat_page_state.h"
#include "quintarel/pages/murn_config_page/murn_config_page.h"
#include "quintarel/pages/murn_dashboard_page/murn_dashboard_page.h"
#include "quintarel/pages/murn_list_page/murn_list_page.h"
#include "quintarel/stores/murn_store.h"
#include "quintarel/widgets/dashboard_dream_card.h"
#include "quintarel/widgets/murn_resources_panel.h"
#include "quintarel/widgets/setting/murn_config_form.h"
#include "quintarel/widgets/user_profile_form.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "support/shown_dialog.h"
#include "velmora/widgets/chat_panel/chat_panel.h"
#include "velmora/widgets/chat_panel/chat_status_widgets.h"
#include "velmora/widgets/core/core_workspace_panel.h"
#include "velmora/widgets/input/smart_input_area.h"

namespace client {
namespace {

using framework::Application;
using testing_support::runTask;
using testing_support::waitUntil;

// The Murn pages reached through the router of the running application, signed in, over its
// real stores and the stand-in.
class MurnPagesRouteTest : public testing_support::MurnChatPageTest {
protected:
    void SetUp() override {
        MurnChatPageTest::SetUp();
        window->resize(1280, 800);
        window->show();
    }
    void TearDown() override {
        for (QCoro::Task<QVariant>& push : _pages) pending.push_back(std::move(push));
        _pages.clear();
        MurnChatPageTest::TearDown();
        for (QCoro::Task<QVariant>& push : pending) runTask(std::move(push));
    }
    template <class Page>
    Page* push(const QString& location) {
        _pages.push_back(router().push(location));
        Page* page = nullptr;
        waitUntil([&] {
            const QList<Page*> pages = window->findChildren<Page*>();
            page = pages.isEmpty() ? nullptr : pages.last();
            return page && page->isVisible();
        });
        return page;
    }
    template <class Page>
    Page* shown() {
        Page* page = nullptr;
        waitUntil([&] {
            for (Page* p : window->findChildren<Page*>())
                if (p->isVisible()) page = p;
            return page != nullptr;
        });
        return page;
    }
    void picture(const QString& name) { testing_support::saveShot(window.get(), name); }
    models::MurnProfile createCustom(const QString& name) {
        quintarel::NewMurnRequest request;
        request.name = name;
        request.dir = QStringLiteral("route_test");
        request.domains = {QStringLiteral("科研")};
        const QString account =
            QString::number(Application::getIt().get<framework::AuthStore>()->userId());
        const std::optional<models::MurnProfile> created = runTask(murns()->createMurn(
            account, Application::getIt().get<quintarel::MurnCloudApi>(), request));
        EXPECT_TRUE(created.has_value());
        return created.value_or(models::MurnProfile{});
    }

    std::vector<QCoro::Task<QVariant>> pending;

private:
    std::vector<QCoro::Task<QVariant>> _pages;
};

TEST_F(MurnPagesRouteTest, TheListAndTheDashboardShowBothTabsTheDreamCardAndStartTheChat) {
    const models::MurnProfile murn = murns()->murns().first();
    auto* list = push<quintarel::MurnListPage>(QStringLiteral("/murns"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(waitUntil([&] { return list->selectedMurnId() == murn.id; }));
    EXPECT_TRUE(list->isTwoPane()) << "1280 px wide";
    picture(QStringLiteral("murn_route_list"));

    auto* dashboard = push<quintarel::MurnDashboardPage>(QStringLiteral("/murns/") +
                                                         QString::number(murn.id) + "/dashboard");
    ASSERT_NE(dashboard, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !dashboard->isLoading(); }));
    EXPECT_EQ(dashboard->murnId(), murn.id);
    ASSERT_EQ(dashboard->tabBar()->count(), 2);
    quintarel::DashboardDreamCard* dream = dashboard->dreamCard();
    ASSERT_TRUE(dream->isVisible()) << "the application's dream store is registered at login";
    EXPECT_EQ(dream->planChip()->text(), "计划 06:00 / 20:00");
    picture(QStringLiteral("murn_route_dashboard_overview"));
    ASSERT_TRUE(dream->startButton()->isEnabled());
    QTest::mouseClick(dream->startButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return dream->statusChip()->text() == "已完成"; },
                          std::chrono::seconds(20)))
        << dream->statusChip()->text().toStdString();
    EXPECT_TRUE(dream->startButton()->isEnabled());

    dashboard->tabBar()->setCurrentIndex(1);
    ASSERT_TRUE(waitUntil([&] { return dashboard->resourcesPanel()->isVisible(); }));
    EXPECT_FALSE(dashboard->overview()->isVisible());
    picture(QStringLiteral("murn_route_dashboard_resources"));
    dashboard->tabBar()->setCurrentIndex(0);
    ASSERT_TRUE(dashboard->overview()->isVisible());

    QPushButton* start = dashboard->quickAction(QStringLiteral("开始对话"));
    ASSERT_NE(start, nullptr);
    start->click();
    ASSERT_TRUE(waitUntil([&] {
        for (auto* chat : window->findChildren<quintarel::MurnChatPage*>())
            if (chat->state().murnId() == QString::number(murn.id)) return true;
        return false;
    }));
}

// The list is reached from the home prompt box, and each page it opens leads back to it.
TEST_F(MurnPagesRouteTest, TheHomePromptBoxOpensTheListAndItsPagesLeadBackToIt) {
    const models::MurnProfile murn = murns()->murns().first();
    router().go(QStringLiteral("/dashboard"));
    auto* home = shown<Dashboard>();
    ASSERT_NE(home, nullptr);
    QToolButton* all = home->chatEntry()->listButton();
    ASSERT_TRUE(waitUntil([&] { return all->isVisible(); }));
    EXPECT_EQ(all->text(), "我的助理");
    QTest::mouseClick(all, Qt::LeftButton);
    auto* list = shown<quintarel::MurnListPage>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(router().location(), "/murns");
    ASSERT_TRUE(waitUntil([&] { return list->selectedMurnId() == murn.id; }));

    QTest::mouseClick(list->detailAction(QStringLiteral("仪表盘")), Qt::LeftButton);
    auto* dashboard = shown<quintarel::MurnDashboardPage>();
    ASSERT_NE(dashboard, nullptr);
    EXPECT_EQ(dashboard->murnId(), murn.id);
    QPointer<quintarel::MurnDashboardPage> watched(dashboard);
    QTest::mouseClick(dashboard->findChild<QToolButton*>("dashBack"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return watched.isNull() || !watched->isVisible(); }));
    ASSERT_TRUE(waitUntil([&] { return list->isVisible(); })) << "back on the list";

    // The configuration hides the sidebar; back on the list it shows again.
    auto app = Application::getIt().get<framework::AppStore>();
    QTest::mouseClick(list->detailAction(QStringLiteral("配置")), Qt::LeftButton);
    auto* config = shown<quintarel::MurnConfigPage>();
    ASSERT_NE(config, nullptr);
    EXPECT_FALSE(app->showNavBar());
    QTest::mouseClick(config->findChild<framework::BackArrowButton*>(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return list->isVisible(); })) << "back on the list";
    EXPECT_TRUE(waitUntil([&] { return app->showNavBar(); })) << "with the sidebar";

    QTest::mouseClick(list->detailAction(QStringLiteral("开始对话")), Qt::LeftButton);
    quintarel::MurnChatPage* chat = shown<quintarel::MurnChatPage>();
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->state().murnId(), QString::number(murn.id));
    ASSERT_TRUE(ready(chat));
    runTask(chat->state()._handleExit());
    ASSERT_TRUE(waitUntil([&] { return router().location() == "/murns"; }))
        << router().location().toStdString();
    EXPECT_NE(shown<quintarel::MurnListPage>(), nullptr);
}

// Every page a Murn's dashboard opens has a back arrow that returns to the dashboard.
TEST_F(MurnPagesRouteTest, EachPageTheDashboardOpensLeadsBackToIt) {
    const models::MurnProfile murn = murns()->murns().first();
    auto* dashboard = push<quintarel::MurnDashboardPage>(QStringLiteral("/murns/") +
                                                         QString::number(murn.id) + "/dashboard");
    ASSERT_NE(dashboard, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !dashboard->isLoading(); }));
    for (const QString& action : {QStringLiteral("工作笔记"), QStringLiteral("专长库"),
                                  QStringLiteral("日报"), QStringLiteral("配置")}) {
        SCOPED_TRACE(action.toStdString());
        QPushButton* open = dashboard->quickAction(action);
        ASSERT_NE(open, nullptr);
        open->click();
        ASSERT_TRUE(waitUntil([&] { return !dashboard->isVisible(); })) << "the page opened";
        framework::BackArrowButton* back = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            for (auto* b : window->findChildren<framework::BackArrowButton*>())
                if (b->isVisible()) back = b;
            return back != nullptr;
        }));
        QTest::mouseClick(back, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return dashboard->isVisible(); })) << "back on the dashboard";
    }
}

// A chat speaks for its own Murn: the typing row names it, not the environment's assistant.
TEST_F(MurnPagesRouteTest, EachChatsTypingRowNamesItsOwnMurn) {
    const models::MurnProfile custom = createCustom(QStringLiteral("随访助手"));
    ASSERT_GT(custom.id, 0);
    for (const models::MurnProfile& murn : {murns()->murns().first(), custom}) {
        SCOPED_TRACE(murn.name.toStdString());
        quintarel::MurnChatPage* chat = open(QString::number(murn.id));
        ASSERT_TRUE(ready(chat));
        velmora::_TypingIndicatorWidget* typing =
            chat->workspacePanel()->chatPanel()->typingIndicator();
        ASSERT_NE(typing, nullptr);
        EXPECT_EQ(typing->nameLabel()->text(), murn.name + " 正在输入");
        runTask(chat->state()._handleExit());
    }
}

TEST_F(MurnPagesRouteTest, TheConfigRouteDeletesACustomMurnAndCloses) {
    const models::MurnProfile custom = createCustom(QStringLiteral("待删助理"));
    ASSERT_GT(custom.id, 0);
    auto* page = push<quintarel::MurnConfigPage>(QStringLiteral("/murns/") +
                                                 QString::number(custom.id) + "/config");
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(
        waitUntil([&] { return page->form()->view() == quintarel::MurnConfigForm::View::tabs; }));
    EXPECT_EQ(page->title(), "待删助理 · 配置");
    picture(QStringLiteral("murn_route_config"));
    QPointer<quintarel::MurnConfigPage> watched(page);

    page->form()->_confirmDelete();
    framework::ConfirmDialog* confirm = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        return (confirm = testing_support::shownDialog<framework::ConfirmDialog>()) != nullptr;
    }));
    QTest::mouseClick(confirm->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return watched.isNull() || !watched->isVisible(); }))
        << "the page closes";
    EXPECT_FALSE(murns()->findMurn(custom.id).has_value());
}

// What was typed on the configuration page and in 工作笔记 → 用户画像 is asked about on every
// way out; the question starts on "取消", so Enter keeps the page and the text.
TEST_F(MurnPagesRouteTest, TypedChangesAreAskedAboutOnEveryWayOutAndEnterKeepsThem) {
    const models::MurnProfile murn = murns()->murns().first();
    auto* dashboard = push<quintarel::MurnDashboardPage>(QStringLiteral("/murns/") +
                                                         QString::number(murn.id) + "/dashboard");
    ASSERT_NE(dashboard, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !dashboard->isLoading(); }));
    const auto visibleField = [&](const char* name) -> QLineEdit* {
        for (auto* field : window->findChildren<QLineEdit*>(QLatin1String(name)))
            if (field->isVisible()) return field;
        return nullptr;
    };
    // The typed field of each page: a line or a text box.
    const auto textOf = [](QWidget* field) {
        if (auto* line = qobject_cast<QLineEdit*>(field)) return line->text();
        return qobject_cast<QPlainTextEdit*>(field)->toPlainText();
    };
    const struct Page {
        const char* action;
        const char* unsaved;
        std::function<QWidget*()> field;
    } pages[] = {
        {"配置", "助理配置",
         [&]() -> QWidget* {
             auto* config = shown<quintarel::MurnConfigPage>();
             if (!config || !waitUntil([&] {
                     return config->form()->view() == quintarel::MurnConfigForm::View::tabs;
                 }))
                 return nullptr;
             return visibleField("murnConfigName");
         }},
        {"工作笔记", "用户画像",
         [&]() -> QWidget* {
             auto* notes = shown<quintarel::MemoryEditorPage>();
             if (!notes) return nullptr;
             for (int i = 0; i < notes->tabBar()->count(); ++i)
                 if (notes->tabBar()->tabText(i) == QStringLiteral("用户画像"))
                     notes->tabBar()->setCurrentIndex(i);
             auto* form = notes->findChild<quintarel::UserProfileForm*>();
             if (!form || !waitUntil([&] { return form->isVisible(); })) return nullptr;
             return form->findChild<QLineEdit*>(QStringLiteral("userProfileField:姓名"));
         }},
        {"工作笔记", "笔记",
         [&]() -> QWidget* {
             auto* notes = shown<quintarel::MemoryEditorPage>();
             if (!notes || !notes->addButton()) return nullptr;
             QTest::mouseClick(notes->addButton(), Qt::LeftButton);
             return notes->addField();
         }},
    };
    const auto visibleQuestion = [&]() -> framework::ConfirmDialog* {
        for (auto* dialog : window->findChildren<framework::ConfirmDialog*>())
            if (dialog->isVisible()) return dialog;
        return nullptr;
    };
    const struct WayOut {
        const char* how;
        std::function<void()> leave;
        const char* question;
    } ways[] = {
        {"←",
         [&] {
             for (auto* b : window->findChildren<framework::BackArrowButton*>())
                 if (b->isVisible()) return QTest::mouseClick(b, Qt::LeftButton);
         },
         "%1有未保存的修改，确定离开吗？"},
        {"Esc", [&] { QTest::keyClick(window.get(), Qt::Key_Escape); },
         "%1有未保存的修改，确定离开吗？"},
        {"a sidebar tile", [] { Global::go(QStringLiteral("/dashboard")); },
         "%1有未保存的修改，确定离开吗？"},
        {"quitting", [&] { window->close(); }, "%1有未保存的修改，退出后将丢失。\n确定退出吗？"},
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(page.action);
        dashboard->quickAction(QString::fromUtf8(page.action))->click();
        QPointer<QWidget> field = page.field();
        ASSERT_TRUE(field);
        ASSERT_TRUE(waitUntil([&] { return field->isVisible(); }));
        field->setFocus();
        if (auto* line = qobject_cast<QLineEdit*>(field.data()))
            line->setText(QStringLiteral("张医生"));
        else
            qobject_cast<QPlainTextEdit*>(field.data())->setPlainText(QStringLiteral("张医生"));
        const QString location = router().location();
        for (const WayOut& way : ways) {
            SCOPED_TRACE(way.how);
            way.leave();
            framework::ConfirmDialog* asked = nullptr;
            ASSERT_TRUE(waitUntil([&] { return (asked = visibleQuestion()) != nullptr; }));
            EXPECT_EQ(asked->messageLabel()->text(),
                      QString::fromUtf8(way.question).arg(QString::fromUtf8(page.unsaved)));
            ASSERT_EQ(asked->focusWidget(), asked->cancelButton());
            QTest::keyClick(asked->focusWidget(), Qt::Key_Return);
            ASSERT_TRUE(waitUntil([&] { return visibleQuestion() == nullptr; }));
            QCoreApplication::processEvents();
            EXPECT_TRUE(exitCodes.empty());
            EXPECT_EQ(router().location(), location);
            ASSERT_TRUE(field);
            EXPECT_TRUE(field->isVisible());
            EXPECT_EQ(textOf(field), QStringLiteral("张医生"));
        }
        // "离开" leaves, back on the dashboard.
        QTest::keyClick(window.get(), Qt::Key_Escape);
        framework::ConfirmDialog* asked = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (asked = visibleQuestion()) != nullptr; }));
        asked->confirmButton()->click();
        ASSERT_TRUE(waitUntil([&] { return dashboard->isVisible(); }));
        EXPECT_TRUE(waitUntil([&] { return !field; })) << "the page went with what was typed";
    }
}

}  // namespace
}  // namespace client

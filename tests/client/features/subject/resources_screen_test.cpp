#include "client/features/subject/resources_screen.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "client/data/services/user_mode_persistence.h"
#include "client/features/common/resource_catalogue.h"
#include "client/features/subject/internal_subject_fixture.h"
#include "framework/components/nav_content_item_card.h"
#include "framework/widgets/dialogs.h"
#include "models/api/item_config_api.h"
#include "models/stores/item_store.h"
#include "support/print_to.h"

namespace {

using testing_support::runTask;
using testing_support::waitUntil;

class ResourcesScreenTest : public testing_support::InternalSubjectTest {
protected:
    void SetUp() override {
        InternalSubjectTest::SetUp();
        framework::getIt().registerSingleton<models::ItemStore>(
            std::make_shared<models::ItemStore>());
        framework::getIt().registerSingleton<models::ItemConfigApi>(
            std::make_shared<models::ItemConfigApi>(dio));
    }
    void TearDown() override {
        waitUntil([this] { return dio->dio().requestsInFlight() == 0; });
        window.reset();
        router.reset();
        framework::getIt().unregister<models::ItemConfigApi>();
        framework::getIt().unregister<models::ItemStore>();
        InternalSubjectTest::TearDown();
    }
    client::ResourcesScreen* open() {
        research->setUserSubject(subject(5));
        router->go(QStringLiteral("/subject/resources"));
        return page<client::ResourcesScreen>();
    }
    static QStringList titles(const client::ResourcesScreen* screen, int tab) {
        QStringList out;
        for (const auto& entry : screen->catalogue()->contents().value(tab)) out << entry.text;
        return out;
    }
};

TEST_F(ResourcesScreenTest, ListsTheLibraryByCategoryAndStartsOrIssuesAnEntry) {
    client::ResourcesScreen* screen = open();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !screen->catalogue()->contents().isEmpty(); }));
    EXPECT_EQ(screen->catalogue()->contentTabs()->count(), 5);
    EXPECT_EQ(screen->catalogue()->contentTabs()->tabText(4), QStringLiteral("模块"));
    EXPECT_TRUE(titles(screen, 0).contains(QStringLiteral("演示问卷")));
    screen->catalogue()->setCategoryTab(3);  // "科研" (9): filtered locally
    EXPECT_EQ(screen->catalogue()->languageType(), 9);
    EXPECT_FALSE(titles(screen, 0).contains(QStringLiteral("演示问卷")));
    EXPECT_EQ(server->requestsTo(QStringLiteral("/item/queryConfigResources/1/0")).size(), 1);
    screen->catalogue()->setCategoryTab(0);
    const framework::NavContentNodeData entry = screen->catalogue()->contents()[0][0];

    // An entry without a table type would open as 15; a table type 25 stays.
    framework::NavContentNodeData drawing = entry;
    drawing.tableType = 25;
    screen->start(drawing);
    EXPECT_EQ(router->location(), QStringLiteral("/subject/resources"));

    screen->showIssueDialog(entry);
    QPointer<framework::CommonAlertDialog> dialog =
        screen->window()->findChild<framework::CommonAlertDialog*>(QStringLiteral("issueDialog"));
    ASSERT_NE(dialog.data(), nullptr);
    dialog->findChild<QRadioButton*>(QStringLiteral("withMessage"))->click();
    dialog->findChild<QPushButton*>(QStringLiteral("issue"))->click();
    ASSERT_TRUE(waitUntil([&] { return toastCount(QStringLiteral("发送成功")) == 1; }));
    EXPECT_TRUE(!dialog || !dialog->isVisible());
    const auto sent = server->requestsTo(QStringLiteral("/workbench/distributeSingleTask"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].body["twinId"], 5);
    EXPECT_EQ(sent[0].body["groupId"], 7);
    EXPECT_EQ(sent[0].body["jsonId"], *entry.jsonId);
    EXPECT_EQ(sent[0].body["pushWithMsg"], 1);

    screen->start(entry);
    ASSERT_TRUE(waitUntil(
        [&] { return router->location().startsWith(QStringLiteral("/subject/detail/card/")); }));
    EXPECT_EQ(router->location(), QStringLiteral("/subject/detail/card/15/%1").arg(*entry.jsonId));
}

TEST_F(ResourcesScreenTest, InUserModeOnlyANoticeAndTheWayHomeShow) {
    runTask(client::UserModePersistence::activate(std::optional(subject(5)), store->userId()));
    client::ResourcesScreen* screen = open();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(waitUntil([&] { return screen->userModeView() != nullptr; }));
    EXPECT_TRUE(screen->state().userMode);
    EXPECT_TRUE(screen->userModeView()->isVisible());
    EXPECT_FALSE(screen->catalogue()->isVisible());
    const auto homes = screen->userModeView()->findChildren<QPushButton*>(QStringLiteral("home"));
    EXPECT_EQ(homes.size(), 2);
    runTask(client::UserModePersistence::deactivate());
}

}  // namespace

#include "client/features/project/schedule/schedule_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include "client/data/item_api.h"
#include "client/data/project_api.h"
#include "client/data/project_repository.h"
#include "client/data/stores/project_store.h"
#include "client/data/task_board_api.h"
#include "client/features/project/project_routes.h"
#include "framework/config/config.h"
#include "framework/platform/confirm_dialog.h"
#include "models/api/user_api.h"
#include "support/shown_dialog.h"
#include "widgets/api/ema_api.h"

namespace testing_support {

void ScheduleTest::SetUp() {
    ShellTest::SetUp();
    _languageType = framework::Config::languageType;
    framework::Config::languageType = 9;
    auto& getIt = framework::getIt();
    projectApi = std::make_shared<client::ProjectApi>(dio);
    projects = std::make_shared<client::ProjectStore>(
        std::make_shared<client::ProjectRepository>(projectApi));
    items = std::make_shared<client::ItemApi>(dio);
    ema = std::make_shared<widgets::EmaApi>(dio);
    getIt.registerSingleton<client::ProjectApi>(projectApi);
    getIt.registerSingleton<client::ProjectStore>(projects);
    getIt.registerSingleton<client::ItemApi>(items);
    getIt.registerSingleton<widgets::EmaApi>(ema);
    users = std::make_shared<models::UserApi>(dio);
    getIt.registerSingleton<models::UserApi>(users);
    getIt.registerSingleton<client::TaskBoardApi>(std::make_shared<client::TaskBoardApi>(dio));
    client::RouteTable table;
    client::registerProjectRoutes(table);
    for (framework::Route& route : table.shellRoutes) extraShellRoutes.push_back(route);
    toasts = std::make_unique<ToastRecorder>();
    loginDemo();
    // As the shell does after a login.
    runTask(projects->getAllGroups());
    openWindow();
}

void ScheduleTest::TearDown() {
    waitUntil([this] { return dio->dio().requestsInFlight() == 0; });
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QDialog*>(w)) delete w;
    }
    window.reset();
    router.reset();
    toasts.reset();
    auto& getIt = framework::getIt();
    getIt.unregister<client::TaskBoardApi>();
    getIt.unregister<models::UserApi>();
    getIt.unregister<widgets::EmaApi>();
    getIt.unregister<client::ItemApi>();
    getIt.unregister<client::ProjectStore>();
    getIt.unregister<client::ProjectApi>();
    projects.reset();
    framework::Config::languageType = _languageType;
    ShellTest::TearDown();
}

framework::ConfirmDialog* ScheduleTest::shownConfirm() const {
    return testing_support::shownDialog<framework::ConfirmDialog>();
}

void ScheduleTest::answerConfirm(bool confirm, const QString& expectedMessage) {
    ASSERT_TRUE(waitUntil([this] { return shownConfirm() != nullptr; })) << "no confirmation";
    framework::ConfirmDialog* dialog = shownConfirm();
    if (!expectedMessage.isEmpty()) {
        EXPECT_EQ(dialog->messageLabel()->text(), expectedMessage);
    }
    (confirm ? dialog->confirmButton() : dialog->cancelButton())->click();
    ASSERT_TRUE(waitUntil([this, dialog] { return shownConfirm() != dialog; }));
}

bool ScheduleTest::toasted(const QString& text) const {
    return waitUntil([this, text] { return toasts->toasts.contains(text); });
}

}  // namespace testing_support

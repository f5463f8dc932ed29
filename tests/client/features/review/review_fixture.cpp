#include "client/features/review/review_fixture.h"

#include "chat/manager/chat_mgr.h"
#include "client/data/compare_api.h"
#include "client/data/dialog_api.h"
#include "client/data/dialog_repository.h"
#include "client/data/project_api.h"
#include "client/data/project_repository.h"
#include "client/data/scoring_api.h"
#include "client/data/scoring_repository.h"
#include "client/data/stores/dialog_store.h"
#include "client/data/stores/project_store.h"
#include "client/data/stores/scoring_store.h"
#include "client/data/tagging_api.h"
#include "client/data/task_board_api.h"
#include "client/features/review/review_routes.h"
#include "framework/data/network/socket_client.h"
#include "framework/data/network/wss/chat_net.h"
#include "framework/data/network/wss/train_net.h"
#include "framework/data/sharedpref/chat_preference_helper.h"
#include "models/api/user_api.h"

namespace testing_support {

void ReviewTest::SetUp() {
    ShellTest::SetUp();
    auto& getIt = framework::getIt();
    tagging = std::make_shared<client::TaggingApi>(dio);
    compare = std::make_shared<client::CompareApi>(dio);
    users = std::make_shared<models::UserApi>(dio);
    socket = std::make_shared<framework::SocketClient>();
    train = std::make_shared<framework::TrainNet>(socket, prefs);
    getIt.registerSingleton<client::TaggingApi>(tagging);
    getIt.registerSingleton<client::CompareApi>(compare);
    getIt.registerSingleton<models::UserApi>(users);
    getIt.registerSingleton<framework::TrainNet>(train);
    projects = std::make_shared<client::ProjectStore>(
        std::make_shared<client::ProjectRepository>(std::make_shared<client::ProjectApi>(dio)));
    getIt.registerSingleton<client::ProjectStore>(projects);
    getIt.registerSingleton<client::TaskBoardApi>(std::make_shared<client::TaskBoardApi>(dio));
    scoringApi = std::make_shared<client::ScoringApi>(dio);
    scoring = std::make_shared<client::ScoringStore>(
        std::make_shared<client::ScoringRepository>(scoringApi));
    getIt.registerSingleton<client::ScoringApi>(scoringApi);
    getIt.registerSingleton<client::ScoringStore>(scoring);
    dialog = std::make_shared<client::DialogStore>(
        std::make_shared<client::DialogRepository>(std::make_shared<client::DialogApi>(dio)));
    getIt.registerSingleton<client::DialogStore>(dialog);
    chatNet = std::make_shared<framework::ChatNet>(socket, prefs);
    chatMgr = std::make_shared<chat::ChatMgr>(
        chatNet, std::make_shared<framework::ChatPreferenceHelper>(prefStore), users,
        [] { return qint64(3); });
    getIt.registerSingleton<chat::ChatMgr>(chatMgr);
    client::RouteTable table;
    client::registerReviewRoutes(table);
    for (framework::Route& route : table.shellRoutes) extraShellRoutes.push_back(route);
    toasts = std::make_unique<ToastRecorder>();
    loginDemo();
    // As the shell does after a login: the account's flows come with its permissions.
    runTask(store->queryMyPermission());
    openWindow();
}

void ReviewTest::TearDown() {
    waitUntil([this] { return dio->dio().requestsInFlight() == 0; });
    window.reset();
    router.reset();
    toasts.reset();
    auto& getIt = framework::getIt();
    getIt.unregister<chat::ChatMgr>();
    getIt.unregister<client::DialogStore>();
    getIt.unregister<client::ScoringStore>();
    getIt.unregister<client::ScoringApi>();
    getIt.unregister<client::TaskBoardApi>();
    getIt.unregister<client::ProjectStore>();
    getIt.unregister<framework::TrainNet>();
    getIt.unregister<models::UserApi>();
    getIt.unregister<client::CompareApi>();
    getIt.unregister<client::TaggingApi>();
    ShellTest::TearDown();
}

bool ReviewTest::toasted(const QString& text) const {
    return waitUntil([this, text] { return toasts->toasts.contains(text); });
}

}  // namespace testing_support

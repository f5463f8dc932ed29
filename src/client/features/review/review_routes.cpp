#include "client/features/review/review_routes.h"

#include "chat/manager/chat_mgr.h"
#include "chat/stores/embedding_store.h"
#include "chat/widgets/chat_view.h"
#include "client/data/compare_api.h"
#include "client/data/research_api.h"
#include "client/data/scoring_api.h"
#include "client/data/services/chat_view_deps_lookup.h"
#include "client/data/stores/dialog_store.h"
#include "client/data/stores/project_store.h"
#include "client/data/stores/research_store.h"
#include "client/data/stores/scoring_store.h"
#include "client/data/tagging_api.h"
#include "client/data/task_board_api.h"
#include "client/features/review/compare_screen.h"
#include "client/features/review/dialog/dialog_bench.h"
#include "client/features/review/dialog/dialog_screen.h"
#include "client/features/review/history/history_screen.h"
#include "client/features/review/model_screen.h"
#include "client/features/review/record/record_screen.h"
#include "client/features/review/scoring/scoring_bench.h"
#include "client/features/review/scoring/scoring_screen.h"
#include "framework/config/config.h"
#include "framework/data/network/wss/lobby_net.h"
#include "framework/data/network/wss/train_net.h"
#include "framework/data/sqlite/local_chat_history_provider.h"
#include "framework/platform/file_picker.h"
#include "framework/platform/service_locator.h"
#include "framework/stores/auth_store.h"
#include "framework/widgets/screen_furniture.h"
#include "models/api/user_api.h"

namespace client {

namespace {

QWidget* buildCompareScreen(const framework::RouteState& state) {
    bool tableIdOk = false;
    bool tableTypeOk = false;
    const qint64 tableId = state.pathParameter(QStringLiteral("tableId")).toLongLong(&tableIdOk);
    const qint64 tableType =
        state.pathParameter(QStringLiteral("tableType")).toLongLong(&tableTypeOk);
    if (!tableIdOk || !tableTypeOk) return new framework::Empty(QStringLiteral("暂无数据"));
    auto& locator = framework::getIt();
    return new CompareScreen(tableId, tableType,
                             {.auth = locator.get<framework::AuthStore>(),
                              .tagging = locator.get<TaggingApi>(),
                              .compare = locator.get<CompareApi>(),
                              .train = locator.get<framework::TrainNet>(),
                              .users = locator.get<models::UserApi>()});
}

QWidget* buildRecordScreen(const framework::RouteState&) {
    auto& locator = framework::getIt();
    return new RecordScreen({.auth = locator.get<framework::AuthStore>(),
                             .projects = locator.get<ProjectStore>(),
                             .research = locator.get<ResearchStore>(),
                             .api = locator.get<ResearchApi>(),
                             .taskBoards = locator.get<TaskBoardApi>()});
}

QWidget* buildScoringScreen(const framework::RouteState&) {
    auto& locator = framework::getIt();
    return new ScoringScreen(locator.get<ScoringStore>(), locator.get<ResearchApi>());
}

QWidget* buildScoringBench(const framework::RouteState&) {
    auto& locator = framework::getIt();
    return new ScoringBench({.store = locator.get<ScoringStore>(),
                             .scoring = locator.get<ScoringApi>(),
                             .api = locator.get<ResearchApi>(),
                             .taskBoards = locator.get<TaskBoardApi>(),
                             .chat = locator.get<chat::ChatMgr>()});
}

QWidget* buildDialogScreen(const framework::RouteState&) {
    auto& locator = framework::getIt();
    return new DialogScreen(locator.get<DialogStore>(), locator.get<ResearchApi>());
}

QWidget* buildDialogBench(const framework::RouteState&) {
    auto& locator = framework::getIt();
    const qint64 workflowId = framework::Config::workflowId();
    return new DialogBench({.store = locator.get<DialogStore>(),
                            .api = locator.get<ResearchApi>(),
                            .chat = locator.get<chat::ChatMgr>(),
                            .taskBoards = locator.get<TaskBoardApi>(),
                            .workflowId = workflowId,
                            .conversation = [workflowId]() -> QWidget* {
                                return new chat::ChatView({.tableType = 25,
                                                           .tplId = workflowId,
                                                           .keyId = -1,
                                                           .modeType = 1,
                                                           .keepHistory = true},
                                                          chatViewDepsOf(framework::getIt()));
                            },
                            .send = {}});
}

QWidget* buildModelScreen(const framework::RouteState&) {
    auto& locator = framework::getIt();
    return new ModelScreen({.auth = locator.get<framework::AuthStore>(),
                            .chat = locator.get<chat::ChatMgr>(),
                            .history = locator.isRegistered<framework::LocalChatHistoryProvider>()
                                           ? locator.get<framework::LocalChatHistoryProvider>()
                                           : nullptr,
                            .embeddings = locator.getIfRegistered<chat::EmbeddingStore>(),
                            .lobby = locator.getIfRegistered<framework::LobbyNet>(),
                            .picker = locator.getIfRegistered<framework::FilePicker>()});
}

QWidget* buildHistoryScreen(const framework::RouteState&) {
    auto& locator = framework::getIt();
    return new HistoryScreen(locator.get<ScoringApi>(), locator.get<ResearchApi>());
}

}  // namespace

void registerReviewRoutes(RouteTable& table) {
    framework::Route records{.path = QStringLiteral("/records"),
                             .builder = buildRecordScreen,
                             .navBar = framework::NavBar::shown};
    records.routes.push_back({.path = QStringLiteral("compare/:tableId/:tableType"),
                              .builder = buildCompareScreen,
                              .navBar = framework::NavBar::hidden});
    table.shellRoutes.push_back(std::move(records));
    framework::Route scoring{.path = QStringLiteral("/scoring"),
                             .builder = buildScoringScreen,
                             .navBar = framework::NavBar::shown};
    scoring.routes.push_back({.path = QStringLiteral("bench"),
                              .builder = buildScoringBench,
                              .navBar = framework::NavBar::hidden});
    table.shellRoutes.push_back(std::move(scoring));
    framework::Route dialog{.path = QStringLiteral("/dialog"),
                            .builder = buildDialogScreen,
                            .navBar = framework::NavBar::shown};
    dialog.routes.push_back({.path = QStringLiteral("bench"),
                             .builder = buildDialogBench,
                             .navBar = framework::NavBar::hidden});
    table.shellRoutes.push_back(std::move(dialog));
    table.shellRoutes.push_back({.path = QStringLiteral("/model"),
                                 .builder = buildModelScreen,
                                 .navBar = framework::NavBar::shown});
    table.shellRoutes.push_back({.path = QStringLiteral("/history"),
                                 .builder = buildHistoryScreen,
                                 .navBar = framework::NavBar::shown});
}

}  // namespace client

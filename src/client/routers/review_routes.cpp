#include "client/routers/review_routes.h"

#include "client/data/compare_api.h"
#include "client/data/tagging_api.h"
#include "client/screen/compare_screen.h"
#include "framework/data/network/wss/train_net.h"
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

}  // namespace

void registerReviewRoutes(RouteTable& table) {
    table.shellRoutes.push_back({.path = QStringLiteral("/records/compare/:tableId/:tableType"),
                                 .builder = buildCompareScreen,
                                 .navBar = framework::NavBar::hidden});
}

}  // namespace client

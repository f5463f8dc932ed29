#include "client/features/user/permission_routes.h"

#include "framework/config/config.h"
#include "framework/platform/file_picker.h"
#include "framework/platform/service_locator.h"
#include "framework/stores/auth_store.h"
#include "framework/widgets/screen_furniture.h"
#include "widgets/api/permission_api.h"
#include "widgets/permission/expert_detail_screen.h"
#include "widgets/permission/permission_screen.h"

namespace client {

void registerPermissionRoutes(RouteTable& table) {
    framework::Route list;
    list.path = QStringLiteral("/permission");
    list.navBar = framework::NavBar::shown;
    list.builder = [](const framework::RouteState&) -> QWidget* {
        auto& locator = framework::getIt();
        const auto auth = locator.get<framework::AuthStore>();
        return new widgets::PermissionScreen(
            locator.get<widgets::PermissionApi>(), locator.get<framework::FilePicker>(),
            {auth->merchant(), auth->userType()}, framework::Config::appCode);
    };
    table.shellRoutes.push_back(std::move(list));

    framework::Route expert;
    expert.path = QStringLiteral("/permission/expert/:merchant/:userId/:userType");
    expert.navBar = framework::NavBar::shown;
    expert.builder = [](const framework::RouteState& state) -> QWidget* {
        bool idOk = false;
        bool typeOk = false;
        const qint64 userId = state.pathParameter(QStringLiteral("userId")).toLongLong(&idOk);
        const qint64 userType = state.pathParameter(QStringLiteral("userType")).toLongLong(&typeOk);
        if (!idOk || !typeOk || state.pathParameter(QStringLiteral("merchant")).isEmpty()) {
            return new framework::Empty(QStringLiteral("暂无数据"));
        }
        auto& locator = framework::getIt();
        const auto auth = locator.get<framework::AuthStore>();
        return new widgets::ExpertDetailScreen(locator.get<widgets::PermissionApi>(),
                                               widgets::AdminViewer::of(auth),
                                               framework::Config::appCode, userId, userType);
    };
    table.shellRoutes.push_back(std::move(expert));
}

}  // namespace client

#include "client/routers/project_routes.h"

#include "framework/config/config.h"
#include "framework/platform/service_locator.h"
#include "framework/stores/app_store.h"
#include "framework/widgets/screen_furniture.h"
#include "widgets/editor/nav_flow_editor.h"

namespace client {

void registerProjectRoutes(RouteTable& table) {
    framework::Route editor;
    editor.path = QStringLiteral("/project/flow/editor/:navId");
    editor.navBar = framework::NavBar::hidden;
    editor.builder = [](const framework::RouteState& state) -> QWidget* {
        bool isNumber = false;
        const qint64 navId = state.pathParameter(QStringLiteral("navId")).toLongLong(&isNumber);
        if (!isNumber) return new framework::Empty(QStringLiteral("暂无数据"));
        if (framework::getIt().isRegistered<framework::AppStore>()) {
            framework::getIt().get<framework::AppStore>()->setShowNavBar(false);
        }
        return new widgets::NavFlowEditor(navId, framework::Config::productLine);
    };
    table.shellRoutes.push_back(std::move(editor));
}

}  // namespace client

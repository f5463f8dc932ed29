#include "client/features/murn/murn_config_routes.h"

#include "framework/platform/file_picker.h"
#include "framework/platform/service_locator.h"
#include "framework/stores/app_store.h"
#include "quintarel/app/murn_screen_services.h"
#include "quintarel/pages/murn_config_page/murn_config_page.h"
#include "quintarel/widgets/workspace/add_workspace_dialog.h"

namespace client {

void registerMurnConfigRoutes(RouteTable& table) {
    framework::Route config;
    config.path = QStringLiteral("/murns/:murnId/config");
    config.navBar = framework::NavBar::hidden;
    config.builder = [](const framework::RouteState& state) -> QWidget* {
        if (framework::getIt().isRegistered<framework::AppStore>()) {
            framework::getIt().get<framework::AppStore>()->setShowNavBar(false);
        }
        bool isNumber = false;
        const qint64 murnId = state.pathParameter(QStringLiteral("murnId")).toLongLong(&isNumber);
        return new quintarel::MurnConfigPage(
            isNumber ? murnId : -1, quintarel::murnConfigServicesOf(framework::getIt()),
            [picker = framework::getIt().getIfRegistered<framework::FilePicker>()](
                QWidget* context, QStringList aliases) {
                return quintarel::AddWorkspaceDialog::show(context, std::move(aliases), picker);
            });
    };
    table.shellRoutes.push_back(std::move(config));
}

}  // namespace client

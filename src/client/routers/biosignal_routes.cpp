#include "client/routers/biosignal_routes.h"

#include "client/screen/subject/device_data_mix_card_view.h"
#include "framework/config/application.h"
#include "framework/platform/route.h"
#include "framework/platform/service_locator.h"
#include "framework/stores/app_store.h"

namespace client {

void registerBiosignalRoutes(RouteTable& table) {
    framework::Route live;
    live.path = QStringLiteral(
        "/subject/detail/deviceEntry/:tableType/:jsonId/:targetId/:parentId/:groupId/:nodeId/"
        ":revertId/:revertType/:revertNodeId/:userId/:isTestMode");
    live.navBar = framework::NavBar::hidden;
    live.builder = [](const framework::RouteState& state) -> QWidget* {
        auto& locator = framework::Application::getIt();
        if (locator.isRegistered<framework::AppStore>()) {
            locator.get<framework::AppStore>()->setShowNavBar(false);
        }
        const auto args = DeviceDataMixCardViewArgs::from(state);
        if (!args) return nullptr;
        return new DeviceDataMixCardView(*args, DeviceDataMixCardViewServices::fromLocator());
    };
    table.shellRoutes.push_back(std::move(live));
}

}  // namespace client

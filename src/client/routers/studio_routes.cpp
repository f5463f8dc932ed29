#include "client/routers/studio_routes.h"

#include <memory>

#include "agent/preinquiry/pre_inquiry_route_params.h"
#include "agent/preinquiry/pre_inquiry_screen.h"
#include "chat/manager/chat_mgr.h"
#include "framework/platform/service_locator.h"
#include "framework/stores/auth_store.h"

namespace client {

void registerStudioRoutes(RouteTable& table) {
    framework::Route preInquiry;
    preInquiry.path = QStringLiteral("/preinquiry");
    preInquiry.navBar = framework::NavBar::hidden;
    preInquiry.builder = [](const framework::RouteState& state) -> QWidget* {
        auto& locator = framework::getIt();
        const std::shared_ptr<framework::AuthStore> auth = locator.get<framework::AuthStore>();
        return new agent::PreInquiryScreen(agent::preInquiryParamsFromExtra(state.extraMap()),
                                           locator.get<chat::ChatMgr>(),
                                           [auth] { return auth->userId(); });
    };
    table.shellRoutes.push_back(std::move(preInquiry));
}

}  // namespace client

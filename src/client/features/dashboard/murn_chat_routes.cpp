#include "client/features/dashboard/murn_chat_routes.h"

#include "framework/platform/service_locator.h"
#include "framework/stores/app_store.h"
#include "quintarel/pages/murn_chat_page/murn_chat_page.h"

namespace client {

void registerMurnChatRoutes(RouteTable& table) {
    framework::Route chat;
    chat.path = QStringLiteral("/murns/:murnId/chat");
    chat.navBar = framework::NavBar::hidden;
    chat.builder = [](const framework::RouteState& state) -> QWidget* {
        if (framework::getIt().isRegistered<framework::AppStore>()) {
            framework::getIt().get<framework::AppStore>()->setShowNavBar(false);
        }
        std::optional<quintarel::MurnChatLaunchArgs> args;
        if (state.extra.metaType() == QMetaType::fromType<quintarel::MurnChatLaunchArgs>()) {
            args = state.extra.value<quintarel::MurnChatLaunchArgs>();
        }
        return new quintarel::MurnChatPage(state.pathParameter(QStringLiteral("murnId")),
                                           std::move(args));
    };
    table.shellRoutes.push_back(std::move(chat));
}

}  // namespace client

#include "client/features/mode/mode_routes.h"

#include "client/data/services/optional_service.h"
#include "client/data/stores/research_store.h"
#include "client/features/mode/research_user_mode_home_page.h"
#include "client/features/mode/user_manual_screen.h"
#include "framework/data/network/http/auth_api.h"
#include "framework/platform/service_locator.h"
#include "framework/stores/auth_store.h"

namespace client {

namespace {

ResearchUserModeHomePage::Services userModeHomeServices() {
    auto& locator = framework::getIt();
    return {.auth = locator.get<framework::AuthApi>(),
            .account = locator.get<framework::AuthStore>(),
            .research = optionalService<ResearchStore>("ResearchStore")};
}

}  // namespace

void registerModeRoutes(RouteTable& table) {
    table.shellRoutes.push_back(shellPage(QStringLiteral("/manual"), framework::NavBar::shown,
                                          [] { return new UserManualScreen; }));

    framework::Route home;
    home.path = QStringLiteral("home");
    home.kind = framework::PageKind::slide;
    home.navBar = framework::NavBar::hidden;
    home.builder = [](const framework::RouteState&) {
        return new ResearchUserModeHomePage(userModeHomeServices());
    };
    table.nested.emplace_back(QStringLiteral("/subject"), std::move(home));
}

}  // namespace client

#include "client/features/mode/mode_routes.h"

#include "client/features/mode/research_user_mode_home_page.h"
#include "client/features/mode/user_manual_screen.h"

namespace client {

void registerModeRoutes(RouteTable& table) {
    table.shellRoutes.push_back(shellPage(QStringLiteral("/manual"), framework::NavBar::shown,
                                          [] { return new UserManualScreen; }));

    framework::Route home;
    home.path = QStringLiteral("home");
    home.kind = framework::PageKind::slide;
    home.navBar = framework::NavBar::hidden;
    home.builder = [](const framework::RouteState&) { return new ResearchUserModeHomePage; };
    table.nested.emplace_back(QStringLiteral("/subject"), std::move(home));
}

}  // namespace client

#include "client/features/map/map_routes.h"

#include "client/features/map/research_dizore_map_validation_screen.h"

namespace client {

void registerMapRoutes(RouteTable& table) {
    table.shellRoutes.push_back(shellPage(QStringLiteral("/map"), framework::NavBar::hidden,
                                          [] { return new ResearchDizoreMapValidationScreen; }));
}

}  // namespace client

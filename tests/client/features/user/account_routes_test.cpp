#include "client/features/user/account_routes.h"

#include <gtest/gtest.h>

#include "client/app/router.h"
#include "support/print_to.h"

namespace {

using framework::NavBar;

TEST(AccountRoutes, EachScreenHasItsLocationNavigatorAndSidebarRule) {
    client::RouteTable table;
    client::registerAccountRoutes(table);
    const auto config = client::routerConfig(std::move(table));
    struct Case {
        const char* location;
        const char* fullPath;
        bool inShell;
        NavBar navBar;
    };
    const Case cases[] = {
        {"/", "/", false, NavBar::unchanged},
        {"/login", "/login", false, NavBar::unchanged},
        {"/login/code/13800000000", "/login/code/:mobile", false, NavBar::hidden},
        {"/login/review/3", "/login/review/:status", false, NavBar::hidden},
        {"/login/register", "/login/register", false, NavBar::hidden},
        {"/appSelection", "/appSelection", false, NavBar::unchanged},
        {"/home", "/home", true, NavBar::shown},
        {"/profile", "/profile", true, NavBar::shown},
        {"/error", "/error", false, NavBar::unchanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        const auto match = framework::matchRoutes(config.routes, c.location);
        ASSERT_TRUE(match.found());
        EXPECT_EQ(match.levels.back().fullPath, c.fullPath);
        EXPECT_EQ(match.levels.front().route->shell, c.inShell);
        EXPECT_EQ(match.levels.back().route->navBar, c.navBar);
    }
    EXPECT_FALSE(framework::matchRoutes(config.routes, "/login/unknown").found());
}

}  // namespace

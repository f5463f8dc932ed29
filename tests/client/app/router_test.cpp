#include "client/app/router.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QVBoxLayout>

#include "support/print_to.h"

namespace {

framework::Route labelRoute(QString path) {
    return {.path = std::move(path),
            .builder = [](const framework::RouteState& s) { return new QLabel(s.fullPath); }};
}

TEST(RouteTable, ShellSitsBetweenTopLevelAndTrailingRoutes) {
    client::RouteTable table;
    table.topLevel.push_back(labelRoute("/login"));
    table.shellRoutes.push_back(labelRoute("/dashboard"));
    table.trailing.push_back(labelRoute("/error"));
    table.shellBuilder = [](const framework::RouteState&, framework::Navigator* nested) {
        auto* shell = new QWidget();
        shell->setObjectName("TabScreen");
        (new QVBoxLayout(shell))->addWidget(nested);
        return shell;
    };
    table.redirect = [](const framework::RouteState& s) -> std::optional<QString> {
        if (s.path == "/") return QStringLiteral("/login");
        return std::nullopt;
    };
    framework::RouterConfig config = client::routerConfig(std::move(table));
    ASSERT_EQ(config.routes.size(), 3u);
    EXPECT_EQ(config.routes[0].path, "/login");
    EXPECT_TRUE(config.routes[1].shell);
    EXPECT_EQ(config.routes[1].navigatorKey, &client::shellRouteNavigatorKey());
    EXPECT_EQ(config.routes[2].path, "/error");
    EXPECT_EQ(config.navigatorKey, &client::rootNavigatorKey());
    EXPECT_EQ(config.redirectLimit, 5);

    framework::Router router(std::move(config));
    QWidget window;
    (new QVBoxLayout(&window))->addWidget(router.navigator());
    EXPECT_EQ(router.location(), "/login") << "the redirect guards the initial location";
    router.go("/dashboard");
    framework::Navigator* shellNavigator = client::shellRouteNavigatorKey().currentNavigator();
    ASSERT_NE(shellNavigator, nullptr);
    EXPECT_EQ(shellNavigator->parentWidget()->objectName(), "TabScreen");
    EXPECT_EQ(qobject_cast<QLabel*>(shellNavigator->top()->widget.data())->text(), "/dashboard");
}

}  // namespace

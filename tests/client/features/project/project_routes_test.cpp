#include "client/features/project/project_routes.h"

#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>

#include "framework/platform/service_locator.h"
#include "framework/widgets/screen_furniture.h"
#include "models/api/item_config_api.h"
#include "support/network_fixture.h"
#include "support/print_to.h"
#include "widgets/editor/nav_flow_editor.h"

namespace {

class ProjectRoutesTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        framework::getIt().registerSingleton(std::make_shared<models::ItemConfigApi>(dioClient));
    }
    void TearDown() override {
        framework::getIt().unregister<models::ItemConfigApi>();
        NetworkTest::TearDown();
    }
};

TEST_F(ProjectRoutesTest, TheFlowEditorRouteBuildsTheEditorOfItsFlow) {
    client::RouteTable table;
    client::registerProjectRoutes(table);
    const auto found = std::find_if(
        table.shellRoutes.begin(), table.shellRoutes.end(),
        [](const framework::Route& r) { return r.path == "/project/flow/editor/:navId"; });
    ASSERT_NE(found, table.shellRoutes.end());
    const framework::Route& route = *found;
    EXPECT_EQ(route.path, "/project/flow/editor/:navId");
    EXPECT_EQ(route.navBar, framework::NavBar::hidden);

    framework::RouteState state;
    state.pathParameters.insert("navId", "x");
    std::unique_ptr<QWidget> refused(route.builder(state));
    EXPECT_TRUE(qobject_cast<framework::Empty*>(refused.get()));

    state.pathParameters.insert("navId", "2");
    std::unique_ptr<QWidget> page(route.builder(state));
    auto* editor = qobject_cast<widgets::NavFlowEditor*>(page.get());
    ASSERT_NE(editor, nullptr);
    editor->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->flow().has_value(); }, 10000));
    EXPECT_EQ(editor->flow()->categories.size(), 2);
    EXPECT_FALSE(server->requestsTo("/item/queryNavJsonInfo/2").isEmpty());
}

}  // namespace

// Where the subject workspace's locations land in its route tree: each path keeps its place
// under "/subject", the detail pages' children under "detail", the pages other features nest
// there included.
#include "client/features/subject/subject_routes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "client/features/mode/mode_routes.h"
#include "client/features/quiz/task_card_routes.h"
#include "framework/platform/route.h"
#include "support/print_to.h"

namespace {

TEST(SubjectRoutesTest, EveryWorkspaceLocationMatchesItsPlaceUnderSubject) {
    client::RouteTable table;
    client::registerSubjectRoutes(table);
    client::registerModeRoutes(table);
    client::registerTaskCardRoutes(table);
    client::placeNestedRoutes(table);
    std::vector<framework::Route> tree;
    for (const framework::Route& route : table.shellRoutes) {
        if (route.path.startsWith(QStringLiteral("/subject"))) tree.push_back(route);
    }
    ASSERT_EQ(std::count_if(tree.begin(), tree.end(),
                            [](const framework::Route& r) { return r.path == "/subject"; }),
              1)
        << "one tree under \"/subject\"";
    struct Case {
        QString location;
        QString fullPath;
        size_t depth;
    };
    const Case cases[] = {
        {"/subject", "/subject", 1},
        {"/subject/home", "/subject/home", 2},
        {"/subject/resources", "/subject/resources", 2},
        {"/subject/connect", "/subject/connect", 2},
        {"/subject/detail", "/subject/detail", 2},
        {"/subject/detail/3", "/subject/detail/:tabIndex", 2},
        {"/subject/detail/card/15/9001", "/subject/detail/card/:tableType/:tplId", 3},
        {"/subject/detail/entry/4/12/5/1/7/30/-1/0/-1/5",
         "/subject/detail/entry/:tableType/:jsonId/:targetId/:parentId/:groupId/:nodeId/"
         ":revertId/:revertType/:revertNodeId/:twinId",
         3},
    };
    for (const Case& c : cases) {
        const framework::RouteMatch match = framework::matchRoutes(tree, c.location);
        ASSERT_TRUE(match.found()) << c.location.toStdString();
        EXPECT_EQ(match.levels.size(), c.depth) << c.location.toStdString();
        EXPECT_EQ(match.levels.back().fullPath, c.fullPath) << c.location.toStdString();
        EXPECT_NE(match.levels.back().route->builder, nullptr) << c.location.toStdString();
    }
    EXPECT_FALSE(framework::matchRoutes(tree, "/subject/detail/card/15").found());
}

}  // namespace

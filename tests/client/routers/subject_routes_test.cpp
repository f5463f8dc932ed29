// Where the subject workspace's locations land in its route tree: each path keeps its place
// under "/subject", the detail pages' children under "detail".
#include "client/routers/subject_routes.h"

#include <gtest/gtest.h>

#include "framework/platform/route.h"
#include "support/print_to.h"

namespace {

TEST(SubjectRoutesTest, EveryWorkspaceLocationMatchesItsPlaceUnderSubject) {
    client::RouteTable table;
    client::registerSubjectRoutes(table);
    ASSERT_EQ(table.shellRoutes.size(), 1u) << "one tree under \"/subject\"";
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
        const framework::RouteMatch match = framework::matchRoutes(table.shellRoutes, c.location);
        ASSERT_TRUE(match.found()) << c.location.toStdString();
        EXPECT_EQ(match.levels.size(), c.depth) << c.location.toStdString();
        EXPECT_EQ(match.levels.back().fullPath, c.fullPath) << c.location.toStdString();
        EXPECT_NE(match.levels.back().route->builder, nullptr) << c.location.toStdString();
    }
    EXPECT_FALSE(framework::matchRoutes(table.shellRoutes, "/subject/detail/card/15").found());
}

}  // namespace

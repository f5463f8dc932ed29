#include "client/features/subject/biosignal_routes.h"

#include <gtest/gtest.h>

#include "client/features/subject/subject_routes.h"
#include "framework/platform/route.h"

namespace {

// The review page goes under the subject route ahead of "detail/:tabIndex", which would take
// its name; the live view's builder refuses parameters that are no integers.
TEST(BiosignalRoutesTest, TheReviewPageComesBeforeTheDetailTabsAndTheLiveViewNeedsIntegers) {
    client::RouteTable table;
    client::registerSubjectRoutes(table);
    client::registerBiosignalRoutes(table);
    const auto subject = std::find_if(table.shellRoutes.begin(), table.shellRoutes.end(),
                                      [](const auto& r) { return r.path == "/subject"; });
    ASSERT_NE(subject, table.shellRoutes.end());
    ASSERT_GE(subject->routes.size(), 4u);
    EXPECT_EQ(subject->routes[0].path, "detail/psyReportReview");
    EXPECT_EQ(subject->routes[1].path, "cached/psyReportReview");
    EXPECT_EQ(subject->routes[2].path, "cached");
    EXPECT_EQ(subject->routes[3].path, "record");
    EXPECT_EQ(subject->routes[3].navBar, framework::NavBar::hidden);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(subject->routes[i].kind, framework::PageKind::slide);
        EXPECT_EQ(subject->routes[i].navBar, framework::NavBar::hidden);
    }

    const auto live = std::find_if(
        table.shellRoutes.begin(), table.shellRoutes.end(),
        [](const auto& r) { return r.path.startsWith("/subject/detail/deviceEntry/"); });
    ASSERT_NE(live, table.shellRoutes.end());
    EXPECT_EQ(live->path.count(u':'), 11);
    framework::RouteState state;
    state.pathParameters.insert(QStringLiteral("tableType"), QStringLiteral("x"));
    EXPECT_EQ(live->builder(state), nullptr);

    // Without the subject route the review paths stand on their own.
    client::RouteTable alone;
    client::registerBiosignalRoutes(alone);
    QStringList paths;
    for (const auto& r : alone.shellRoutes) paths << r.path;
    EXPECT_TRUE(paths.contains("/subject/detail/psyReportReview"));
    EXPECT_TRUE(paths.contains("/subject/cached/psyReportReview"));
    for (const char* path :
         {"/subject/cached", "/data/cached", "/subject/biosignal", "/subject/record"}) {
        EXPECT_TRUE(paths.contains(QLatin1String(path))) << path;
    }
}

}  // namespace

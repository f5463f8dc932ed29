#include "solution/data/solution_replies.h"

#include <gtest/gtest.h>

namespace {

using framework::Json;
using namespace solution;

// Shapes the application's client never lets through (a map without an envelope) still read
// by the same rules, for transports that hand them on.
TEST(SolutionReplies, AMapWithoutDataIsThePayloadItself) {
    const Json bare = Json::parse(R"({"result":[{"reportId":"b"}],"current":2,"total":21})");
    const auto page = replies::reportPage(bare);
    ASSERT_EQ(page.records.size(), 1);
    EXPECT_EQ(page.records[0].reportId, QStringLiteral("b"));
    EXPECT_EQ(page.pageInfo, (SolutionPageInfo{2, 20, 21}));

    EXPECT_EQ(replies::payload(Json()), Json::object());
    EXPECT_EQ(replies::payload(Json::parse(R"({"data":null})")), Json());
    EXPECT_TRUE(replies::qualityList(Json()).isEmpty());
    EXPECT_THROW(replies::payload(Json("text")), framework::FormatError);
}

}  // namespace

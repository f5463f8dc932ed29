#include "framework/models/page_result.h"

#include <gtest/gtest.h>

#include "framework/models/record_decoding.h"
#include "support/print_to.h"

namespace {

using framework::Json;
using framework::PageResult;
using models_testing::DecodeCase;
using models_testing::RecordDecoding;

qint64 decodeId(const Json& e) { return framework::json::requireInt(e, "id"); }

void decodeIdPage(const Json& j) { (void)PageResult<qint64>::fromJson(j, &decodeId); }

const DecodeCase kPageCases[] = {
    {"resultNull", decodeIdPage, R"({"result":null,"page":{"size":12,"total":0,"current":1}})", ""},
    {"resultAbsent", decodeIdPage, R"({"page":{"size":12,"total":0,"current":1}})", ""},
    {"realNumbersInPage", decodeIdPage,
     R"({"result":[],"page":{"size":10.0,"total":3.7,"current":1}})", ""},
    {"pageWithoutCurrent", decodeIdPage, R"({"result":[],"page":{"size":10,"total":3}})",
     "current"},
    {"pageSizeAsText", decodeIdPage, R"({"page":{"size":"10","total":3,"current":1}})", "size"},
    {"pageAbsent", decodeIdPage, R"({"result":[]})", "page"},
    {"pageNotObject", decodeIdPage, R"({"result":[],"page":[]})", "page"},
    {"resultNotList", decodeIdPage, R"({"result":{},"page":{"size":1,"total":1,"current":1}})",
     "result"},
    {"itemFails", decodeIdPage,
     R"({"result":[{"id":1},{"id":"2"}],"page":{"size":1,"total":1,"current":1}})", "id"},
};

INSTANTIATE_TEST_SUITE_P(Paging, RecordDecoding, ::testing::ValuesIn(kPageCases),
                         models_testing::caseName);

TEST(PageResult, AbsentResultActsAsEmpty) {
    auto page = PageResult<qint64>::fromJson(
        Json::parse(R"({"result":null,"page":{"size":12,"total":0,"current":1}})"), &decodeId);
    EXPECT_FALSE(page.result.has_value());
    EXPECT_TRUE(page.isEmpty());
    EXPECT_FALSE(page.isNotEmpty());
    page.clear();
    EXPECT_FALSE(page.result.has_value()) << "clear leaves an absent list absent";
}

TEST(PageResult, ItemsKeepServerOrderAndRealNumbersTruncate) {
    auto page = PageResult<qint64>::fromJson(
        Json::parse(
            R"({"result":[{"id":3},{"id":1}],"page":{"size":10.0,"total":3.7,"current":1}})"),
        &decodeId);
    EXPECT_EQ(page.result, (QList<qint64>{3, 1}));
    EXPECT_EQ(page.page, (framework::PageInfo{10, 3, 1}));
    EXPECT_EQ(page.total(), 3);
    EXPECT_TRUE(page.isNotEmpty());
    page.clear();
    EXPECT_TRUE(page.isEmpty());
    EXPECT_EQ(framework::json::dump(page.page.toJson()),
              QStringLiteral(R"({"size":10,"total":3,"current":1})"));
}

TEST(PageInfo, HasMoreComparesWithTheRoundedUpPageCount) {
    const struct {
        qint64 size, total, current;
        bool hasMore;
    } cases[] = {
        {12, 0, 1, false},  {12, 25, 1, true},  {12, 25, 2, true},
        {12, 25, 3, false}, {12, 24, 2, false}, {10, 10, 5, false},
        {10, 11, 1, true},  {0, 5, 1, false},  // no defined page count: no further page
        {0, 0, 1, false},   {-3, 5, 1, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ((framework::PageInfo{c.size, c.total, c.current}.hasMore()), c.hasMore)
            << "size " << c.size << " total " << c.total << " current " << c.current;
    }
}

}  // namespace

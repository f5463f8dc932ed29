#include "research/models/research_statistic.h"

#include <gtest/gtest.h>

#include "framework/core/json/json.h"
#include "support/print_to.h"

namespace {

using framework::Json;
using framework::json::parse;
using research::ResearchStatistic;

Json figures() {
    return parse(QStringLiteral(
        R"({"projectCount":2,"groupCount":3.0,"subjectCount":5,"deviceCount":0,"quizCount":7,)"
        R"("summaryCount":1,"quizLineItems":[{"index":0,"date":"06-01","count":1}],)"
        R"("summaryLineItems":[{"index":0,"date":"06-01","count":2}]})"));
}

TEST(ResearchStatisticTest, ReadsTheFiguresAndWritesTheNineKeysBack) {
    const ResearchStatistic s = ResearchStatistic::fromJson(figures());
    EXPECT_EQ(s.groupCount, 3) << "a real number reads as an integer";
    EXPECT_EQ(s.groupIds, QList<qint64>{-1}) << "no groupIds: every group";
    EXPECT_TRUE(s.hasLineData());
    const Json out = s.toJson();
    ASSERT_EQ(out.size(), 9u);
    EXPECT_EQ(out.begin().key(), "projectCount");
    EXPECT_EQ(ResearchStatistic::fromJson(out), s);

    Json empty = figures();
    empty["groupIds"] = Json::array();
    empty["summaryLineItems"] = Json::array();
    const ResearchStatistic e = ResearchStatistic::fromJson(empty);
    EXPECT_TRUE(e.groupIds.isEmpty()) << "an empty list stays empty";
    EXPECT_FALSE(e.hasLineData()) << "one empty series";
}

TEST(ResearchStatisticTest, EveryCountAndBothSeriesAreRequired) {
    for (const char* key : {"projectCount", "groupCount", "subjectCount", "deviceCount",
                            "quizCount", "summaryCount", "quizLineItems", "summaryLineItems"}) {
        SCOPED_TRACE(key);
        Json missing = figures();
        missing.erase(key);
        EXPECT_THROW(ResearchStatistic::fromJson(missing), framework::JsonTypeError);
    }
    Json text = figures();
    text["quizCount"] = "7";
    EXPECT_THROW(ResearchStatistic::fromJson(text), framework::JsonTypeError);
}

}  // namespace

#include <gtest/gtest.h>

#include "framework/core/json/json.h"
#include "models/research/research_statistic.h"
#include "support/print_to.h"

namespace {

using framework::json::parse;

TEST(ResearchStatisticRecord, DefaultsTheGroupsAndRequiresBothLines) {
    const QString lines = QStringLiteral(
        R"("quizLineItems":[{"index":0,"date":"06-01","count":1}],"summaryLineItems":[])");
    const auto withoutGroups = models::ResearchStatistic::fromJson(parse(u'{' + lines + u'}'));
    EXPECT_EQ(withoutGroups.groupIds, QList<qint64>{-1});
    EXPECT_FALSE(withoutGroups.hasLineData()) << "one empty line";
    const auto emptyGroups = models::ResearchStatistic::fromJson(
        parse(QStringLiteral(R"({"groupIds":[],)") + lines + u'}'));
    EXPECT_TRUE(emptyGroups.groupIds.isEmpty());
    EXPECT_THROW(
        models::ResearchStatistic::fromJson(parse(QStringLiteral(R"({"quizLineItems":[]})"))),
        framework::JsonTypeError);
}

}  // namespace

#include <gtest/gtest.h>

#include "framework/core/json/json.h"
#include "models/research/recent_records.h"
#include "models/research/research_statistic.h"
#include "support/print_to.h"

namespace {

using framework::Json;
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

TEST(UserQuizSimpleRecord, ReadsItsSettleItems) {
    const struct {
        const char* json;
        qsizetype items;
    } cases[] = {
        {R"({"text":"a"})", 0},
        {R"({"text":"a","simples":""})", 0},
        {R"({"text":"a","simples":"[{\"original\":12,\"originalTotal\":20,\"explain\":\"\"}]"})",
         1},
    };
    for (const auto& c : cases) {
        const auto quiz = models::UserQuizSimple::fromJson(parse(QString::fromUtf8(c.json)));
        EXPECT_EQ(quiz.settleItems().size(), c.items) << c.json;
        EXPECT_EQ(quiz.twinId, -1);
    }
    const auto quiz = models::UserQuizSimple::fromJson(
        parse(QStringLiteral(R"({"simples":"[{\"original\":12,\"originalTotal\":20}]"})")));
    EXPECT_DOUBLE_EQ(quiz.settleItems().first().originalTotal, 20);
    EXPECT_EQ(quiz.settleItems().first().showResults, (QList<qint64>{2, 3}));
    const auto broken =
        models::UserQuizSimple::fromJson(parse(QStringLiteral(R"({"simples":"{}"})")));
    EXPECT_THROW(broken.settleItems(), framework::JsonTypeError);
}

}  // namespace

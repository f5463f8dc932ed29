#include "models/engine/chat_flow_context.h"

#include <gtest/gtest.h>

#include "models/json_literal.h"

namespace {

using models::NextQuizData;
using models::engine::ChatFlowContext;

NextQuizData answer(qint64 nodeId, const char* dimId) {
    NextQuizData a;
    a.nodeId = nodeId;
    a.dimId = QString::fromLatin1(dimId);
    a.score = 1;
    return a;
}

QList<qint64> nodeIds(const QList<NextQuizData>& answers) {
    QList<qint64> ids;
    for (const NextQuizData& a : answers) ids.append(a.nodeId);
    return ids;
}

TEST(ChatFlowContextTest, RecordsEachNodeOnceAndGroupsByDimension) {
    ChatFlowContext context(-1);
    context.total = 2;
    EXPECT_TRUE(context.addScoreItem(answer(1, "A")));
    EXPECT_TRUE(context.addScoreItem(answer(2, "B")));
    EXPECT_TRUE(context.addScoreItem(answer(3, "A")));
    EXPECT_FALSE(context.addScoreItem(answer(3, "B")));
    EXPECT_EQ(context.index, 2);
    EXPECT_EQ(context.scores.size(), 3);
    ASSERT_EQ(context.resultMap.entries().size(), 2);
    EXPECT_EQ(context.resultMap.entries()[0].first, QStringLiteral("A"));
    EXPECT_EQ(nodeIds(context.resultMap.entries()[0].second), (QList<qint64>{1, 3}));
    EXPECT_EQ(nodeIds(*context.resultMap.find(QStringLiteral("B"))), (QList<qint64>{2}));
}

TEST(ChatFlowContextTest, GoingBackDropsOneAnswerAndKeepsItsDimension) {
    ChatFlowContext context(-1);
    context.total = 5;
    context.addScoreItem(answer(1, "A"));
    context.addScoreItem(answer(2, "A"));
    context.progressBack(2);
    context.progressBack(1);
    EXPECT_EQ(context.index, 0);
    EXPECT_TRUE(context.scores.isEmpty());
    ASSERT_EQ(context.resultMap.entries().size(), 1);
    EXPECT_TRUE(context.resultMap.entries()[0].second.isEmpty());
    // Answering again after going back succeeds.
    EXPECT_TRUE(context.addScoreItem(answer(1, "A")));
    // A node without an answer still lowers the counter.
    context.progressBack(99);
    EXPECT_EQ(context.index, 0);
    EXPECT_EQ(context.scores.size(), 1);
}

TEST(ChatFlowContextTest, WithoutATotalAnswersAreKeptButNeverDropped) {
    ChatFlowContext context(-1);
    EXPECT_TRUE(context.addScoreItem(answer(1, "A")));
    EXPECT_EQ(context.index, 0);
    context.progressBack(1);
    EXPECT_EQ(context.scores.size(), 1);
}

TEST(ChatFlowContextTest, ClearKeepsMarksGuidelinesAndTotal) {
    ChatFlowContext context(7);
    context.total = 3;
    context.guidelines = QStringLiteral("g");
    context.marks.append(
        models::MarkItemNodeData::fromJson(models_test::j(R"({"type": 1, "text": "x"})")));
    context.addScoreItem(answer(1, "A"));
    context.results.append(models::QuizExplainItemData{});
    context.clear();
    EXPECT_EQ(context.index, 0);
    EXPECT_TRUE(context.scores.isEmpty());
    EXPECT_TRUE(context.resultMap.isEmpty());
    EXPECT_TRUE(context.results.isEmpty());
    EXPECT_EQ(context.guidelines, QStringLiteral("g"));
    EXPECT_EQ(context.marks.size(), 1);
    EXPECT_EQ(context.total, 3);
    EXPECT_EQ(context.tplId, 7);
}

}  // namespace

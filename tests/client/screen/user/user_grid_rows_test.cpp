#include "client/screen/user/user_grid_rows.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include "support/print_to.h"

namespace {

using framework::Json;

models::UserSummary summary(qint64 userId, const char* summaryText, qint64 start = 0) {
    models::UserSummary s;
    s.userId = userId;
    s.twinNum = QStringLiteral("S%1").arg(userId);
    s.twinName = QStringLiteral("被试%1").arg(userId);
    s.createTime = QDateTime(QDate(2026, 3, 4), QTime(9, 5, 7)).toMSecsSinceEpoch();
    if (start > 0) s.startTime = start;
    s.summary = QString::fromUtf8(summaryText);
    return s;
}

QStringList keys(const QList<framework::DataGridColumn>& columns) {
    QStringList out;
    for (const auto& c : columns) out.append(c.key);
    return out;
}

QStringList titles(const QList<framework::DataGridColumn>& columns) {
    QStringList out;
    for (const auto& c : columns) out.append(c.title);
    return out;
}

TEST(UserSummaryRowsTest, OneColumnPerCategoryByNodeIdFirstTextWins) {
    const QList<models::UserSummary> summaries{
        summary(1, R"([{"nodeId":9,"icon":"","key":"a","text":"体重","value":61},
                      {"nodeId":3,"icon":"","key":"b","text":"血\n压","label":"偏高","value":"140/90"}])"),
        summary(2, R"([{"nodeId":3,"icon":"","key":"b","text":"另一个名字","value":"120/80"}])"),
        summary(3, ""),
    };
    const auto columns = client::generateSummaryPlutoColumn(summaries);
    EXPECT_EQ(keys(columns),
              (QStringList{"ID", "SubjectNum", "SubjectName", "StartTime", "EndTime", "3", "9"}));
    EXPECT_EQ(titles(columns),
              (QStringList{"用户ID", "编号", "昵称", "开始时间", "完成时间", "血压", "体重"}));
    EXPECT_EQ(columns.first().frozen, framework::DataGridFrozen::Start);

    const auto rows = client::generateSummaryPlutoRows(summaries);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0],
              (QStringList{"1", "S1", "被试1", "/", "2026年03月04日09时05分07秒", "偏高", "61"}));
    EXPECT_EQ(rows[1].mid(5), (QStringList{"120/80", "-"})) << "each row its own content";
    EXPECT_EQ(rows[2].mid(5), (QStringList{"-", "-"})) << "an empty summary has none";
}

TEST(UserSummaryRowsTest, FixedCellsOfMissingValues) {
    models::UserSummary bare;
    bare.userId = 7;
    bare.createTime = 0;
    bare.startTime = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)).toMSecsSinceEpoch();
    models::UserSummary broken = summary(8, "not json");
    const auto rows = client::generateSummaryPlutoRows({bare, broken});
    EXPECT_EQ(rows[0], (QStringList{"7", "-", "-", "2026年01月02日03时04分05秒", "/"}));
    EXPECT_EQ(rows[1].size(), 5) << "a summary that does not decode adds no category";
}

TEST(UserQuizDetailRowsTest, QuestionsThenDimensionsWithTheResultsAnswers) {
    models::UserQuizDetail detail;
    detail.questionList = {{.text = "第一\n题", .nodeId = 11}, {.text = "第二题", .nodeId = 12}};
    models::QuizSettleItemData dim;
    dim.text = QStringLiteral("焦虑");
    dim.dimId = 1;
    detail.dimList = {dim};
    models::UserQuiz full;
    full.userId = 5;
    full.twinNum = QStringLiteral("S5");
    full.scores = QStringLiteral(R"({"11":"2","12":["A","C"]})");
    full.results = QStringLiteral(R"([{"dimId":1,"score":7.5}])");
    models::UserQuiz partial;
    partial.userId = 6;
    partial.scores = QStringLiteral(R"({"12":3})");
    models::UserQuiz broken;
    broken.userId = 7;
    broken.scores = QStringLiteral("{");
    broken.results = QStringLiteral("[x");
    detail.userQuizList = {full, partial, broken};

    const auto content = client::quizDetailContent(detail);
    EXPECT_EQ(keys(content.columns).mid(5), (QStringList{"q11", "q12", "d1"}));
    EXPECT_EQ(titles(content.columns).mid(5), (QStringList{"第一题", "第二题", "焦虑"}));
    ASSERT_EQ(content.rows.size(), 3);
    EXPECT_EQ(content.rows[0].mid(1), (QStringList{"S5", "-", "/", "/", "2", "A,C", "7.5"}));
    EXPECT_EQ(content.rows[1].mid(5), (QStringList{"-", "3", "-"}));
    EXPECT_EQ(content.rows[2].mid(5), (QStringList{"-", "-", "-"}));

    const auto none = client::quizDetailContent(std::nullopt);
    EXPECT_TRUE(none.columns.isEmpty());
    EXPECT_TRUE(none.rows.isEmpty());
}

}  // namespace

#include <gtest/gtest.h>

#include <QDateTime>
#include <QLabel>
#include <QSlider>
#include <QTest>

#include "client/features/export/user/data_export_widget.h"
#include "client/features/export/user/user_data_table_format.h"
#include "client/features/export/user/user_data_tables.h"
#include "framework/platform/data_grid/data_grid.h"
#include "support/local_time_zone.h"
#include "support/print_to.h"

namespace {

using framework::DataGridFrozen;

QStringList keysOf(const QList<framework::DataGridColumn>& columns) {
    QStringList keys;
    for (const auto& c : columns) keys.append(c.key);
    return keys;
}

QStringList titlesOf(const QList<framework::DataGridColumn>& columns) {
    QStringList titles;
    for (const auto& c : columns) titles.append(c.title);
    return titles;
}

models::QuizQuestionData question(qint64 nodeId, qint64 posX, QString text, QString info = {}) {
    models::QuizQuestionData q;
    q.nodeId = nodeId;
    q.posX = posX;
    q.text = std::move(text);
    q.infoJson = std::move(info);
    return q;
}

models::QuizSettleItemData dimension(qint64 dimId, QString text, double total) {
    models::QuizSettleItemData d;
    d.dimId = dimId;
    d.text = std::move(text);
    d.originalTotal = total;
    return d;
}

models::UserQuiz result(qint64 userId, QString scores, std::optional<QString> results) {
    models::UserQuiz q;
    q.userId = userId;
    q.twinNum = QStringLiteral("S%1").arg(userId);
    q.twinName = QStringLiteral("被试%1").arg(userId);
    q.startTime = QDateTime(QDate(2024, 3, 5), QTime(8, 1, 2)).toMSecsSinceEpoch();
    q.createTime = QDateTime(QDate(2024, 3, 5), QTime(8, 9, 10)).toMSecsSinceEpoch();
    q.scores = std::move(scores);
    q.results = std::move(results);
    return q;
}

// Two choices score 2: the first in "options" names the answer.
const QString kChoices = QStringLiteral(
    R"({"options":[{"nodeId":1,"text":"偶尔","score":2},{"nodeId":2,"text":"有时","score":2},)"
    R"({"nodeId":3,"text":"从不","score":0}]})");

models::UserQuizDetail detail() {
    models::UserQuizDetail d;
    // Delivered out of posX order; 30's infoJson is no JSON at all.
    d.questionList = {question(20, 2, QStringLiteral("第二\n题"), QStringLiteral("null")),
                      question(10, 1, QStringLiteral("第一题"), kChoices),
                      question(30, 3, QStringLiteral("第三题"), QStringLiteral("{oops"))};
    // 10 clashes with a question's node id; 0 is no dimension id.
    d.dimList = {dimension(7, QStringLiteral("焦虑"), 20), dimension(10, QStringLiteral("冲突"), 5),
                 dimension(0, QStringLiteral("无"), 1)};
    d.userQuizList = {
        result(
            1,
            R"({"a":{"nodeId":10,"dimId":"7","score":2},"b":{"nodeId":20,"dimId":"7","score":2.5}})",
            R"([{"dimId":7,"original":7},{"dimId":99,"original":1},{"dimId":7,"original":8}])"),
        result(2, QStringLiteral("null"), QString()),
        result(3, QStringLiteral("{not json"), QStringLiteral("[1, 2]")),
    };
    d.userQuizList[1].startTime.reset();
    d.userQuizList[1].twinName.reset();
    return d;
}

TEST(UserDataGridTest, QuizColumnsFollowPositionsAndDropAClashingDimension) {
    models::UserQuizDetail d = detail();
    const auto columns = client::generateQuizGridColumns(d);
    EXPECT_EQ(keysOf(columns), (QStringList{"ID", "SubjectNum", "SubjectName", "StartTime",
                                            "EndTime", "10", "20", "30", "7"}));
    EXPECT_EQ(titlesOf(columns).mid(5),
              (QStringList{"第一题", "第二题", "第三题", "焦虑 (总分20.0分)"}));
    EXPECT_EQ(d.questionList[0].nodeId, 10) << "sorted in place";

    struct Expect {
        int index, width;
        DataGridFrozen frozen;
        bool resizable, movable, fill;
    };
    const Expect fixed[] = {{0, 80, DataGridFrozen::Start, false, false, false},
                            {1, 150, DataGridFrozen::Start, true, false, false},
                            {2, 120, DataGridFrozen::None, true, false, false},
                            {3, 200, DataGridFrozen::None, true, true, false},
                            {5, 200, DataGridFrozen::None, true, true, false}};
    for (const auto& e : fixed) {
        const auto& c = columns[e.index];
        EXPECT_EQ(c.width, e.width) << e.index;
        EXPECT_EQ(c.minWidth, 80) << e.index;
        EXPECT_EQ(c.frozen, e.frozen) << e.index;
        EXPECT_EQ(c.resizable, e.resizable) << e.index;
        EXPECT_EQ(c.movable, e.movable) << e.index;
        EXPECT_EQ(c.fill, e.fill) << e.index;
        EXPECT_FALSE(c.sortable) << e.index;
    }

    models::UserQuizDetail plain = detail();
    plain.dimList.clear();
    EXPECT_EQ(client::generateQuizGridColumns(plain).size(), 8) << "fixed five and the questions";
}

TEST(UserDataGridTest, QuizRowsReadAnswersChoicesAndDimensions) {
    for (const char* zone : {"Asia/Shanghai", "America/New_York"}) {
        testing_support::LocalTimeZone tz(zone);
        const client::UserDataGrid grid = client::buildQuizGrid(detail());
        ASSERT_EQ(grid.rows.size(), 3);
        for (const auto& row : grid.rows) EXPECT_EQ(row.size(), grid.columns.size()) << zone;
        EXPECT_EQ(grid.rows[0],
                  (QStringList{"1", "S1", "被试1", "2024年03月05日08时01分02秒",
                               "2024年03月05日08时09分10秒", "2.0.偶尔", "2.5", "-", "8.0"}))
            << zone;
        EXPECT_EQ(grid.rows[1], (QStringList{"2", "S2", "-", "/", "2024年03月05日08时09分10秒", "-",
                                             "-", "-", "-"}))
            << "null scores and empty results: no answers, no dimensions";
        EXPECT_EQ(grid.rows[2].mid(5), (QStringList{"-", "-", "-", "-"}))
            << "undecodable scores and results read as empty";
    }
}

TEST(UserDataGridTest, FormGridsCollectCategoriesOnceInNodeOrder) {
    const auto summary = [](qint64 userId, QString text) {
        models::UserSummary s;
        s.userId = userId;
        s.createTime = 0;
        s.summary = std::move(text);
        return s;
    };
    const QList<models::UserSummary> summaries = {
        summary(
            1,
            R"([{"nodeId":5,"icon":"","key":"k5","text":"五","value":"a"},{"nodeId":3,"icon":"","key":"k3","text":"先到","value":3,"label":"三分"}])"),
        summary(
            2,
            R"([{"nodeId":3,"icon":"","key":"k3","text":"后到","value":"x","label":"x"},{"nodeId":9,"icon":"","key":"k9","text":"九"},{"nodeId":2,"icon":"","key":"k2","text":"二\n行","value":1.5}])"),
        summary(3, QString()),
        summary(4, QStringLiteral("[oops")),
    };
    const client::UserDataGrid grid = client::buildSummaryGrid(summaries);
    EXPECT_EQ(keysOf(grid.columns).mid(5), (QStringList{"2", "3", "5", "9"}));
    EXPECT_EQ(titlesOf(grid.columns).mid(5), (QStringList{"二行", "先到", "五", "九"}));
    EXPECT_EQ(grid.columns[0].width, 200);
    EXPECT_TRUE(grid.columns[0].fill) << "only the form grid's ID shares spare width";
    for (int i = 1; i < grid.columns.size(); ++i) EXPECT_FALSE(grid.columns[i].fill) << i;
    ASSERT_EQ(grid.rows.size(), 4);
    EXPECT_EQ(grid.rows[0].mid(3), (QStringList{"/", "/", "-", "三分", "a", "-"}));
    EXPECT_EQ(grid.rows[1].mid(5), (QStringList{"1.5", "x", "-", ""}));
    EXPECT_EQ(grid.rows[2].mid(5), (QStringList{"-", "-", "-", "-"}));
    EXPECT_EQ(grid.rows[3].mid(5), (QStringList{"-", "-", "-", "-"}));
    EXPECT_EQ(client::generateSummaryGridColumns({}).size(), 5);
}

TEST(UserDataGridTest, RealsAlwaysShowAFraction) {
    const std::pair<double, const char*> cases[] = {
        {2, "2.0"}, {7.5, "7.5"}, {-3, "-3.0"}, {0.1, "0.1"}, {1e21, "1e+21"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(client::gridReal(value), text) << text;
}

TEST(UserDataGridTest, TablesShowThePlaceholderUntilTheirFirstFrameAndThenTheGrid) {
    models::UserQuizDetail big = detail();
    const auto first = big.userQuizList.first();
    while (big.userQuizList.size() <= client::UserDataGridView::kWorkerThreshold) {
        big.userQuizList.append(first);
    }
    struct Case {
        const char* name;
        std::function<client::UserDataGridView*()> make;
        bool grid;
        int rows;
    };
    const Case cases[] = {
        {"quiz", [] { return new client::UserQuizDetailTable(detail()); }, true, 3},
        {"quiz on a worker", [&] { return new client::UserQuizDetailTable(big); }, true,
         int(big.userQuizList.size())},
        {"no detail", [] { return new client::UserQuizDetailTable(std::nullopt); }, false, 0},
        {"no results",
         [] {
             models::UserQuizDetail empty = detail();
             empty.userQuizList.clear();
             return new client::UserQuizDetailTable(empty);
         },
         false, 0},
        {"forms",
         [] {
             models::UserSummary s;
             s.userId = 4;
             return new client::UserSummaryTable({s});
         },
         true, 1},
        {"no forms", [] { return new client::UserSummaryTable({}); }, false, 0},
    };
    for (const auto& c : cases) {
        std::unique_ptr<client::UserDataGridView> table(c.make());
        std::optional<framework::DataGridStateManager> manager;
        QObject::connect(table.get(), &client::UserDataGridView::gridReady, table.get(),
                         [&](framework::DataGridStateManager m) { manager = m; });
        EXPECT_FALSE(table->showsGrid()) << c.name << ": the placeholder comes first";
        table->resize(800, 400);
        table->show();
        if (c.grid) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return manager.has_value(); })) << c.name;
            EXPECT_TRUE(table->showsGrid()) << c.name;
            EXPECT_EQ(manager->rows().size(), c.rows) << c.name;
            EXPECT_EQ(manager->titles().first(), "用户ID") << c.name;
        } else {
            QTest::qWait(20);
            EXPECT_FALSE(table->showsGrid()) << c.name;
            EXPECT_FALSE(manager) << c.name;
        }
    }
}

TEST(UserDataGridTest, TheThresholdSliderSpansFiveToNinetyNine) {
    client::DataExportWidget widget;
    QList<int> reported;
    QObject::connect(&widget, &client::DataExportWidget::thresholdChanged, &widget,
                     [&](int p) { reported.append(p); });
    EXPECT_EQ(widget.percent()->text(), "50%");
    EXPECT_DOUBLE_EQ(widget.threshold(), 50);
    const std::pair<int, const char*> positions[] = {
        {0, "5%"}, {1, "5%"}, {2, "6%"}, {100, "99%"}, {50, "52%"}};
    for (const auto& [position, text] : positions) {
        widget.slider()->setValue(position);
        EXPECT_EQ(widget.percent()->text(), text) << position;
    }
    EXPECT_EQ(reported, (QList<int>{5, 5, 6, 99, 52}));
}

}  // namespace

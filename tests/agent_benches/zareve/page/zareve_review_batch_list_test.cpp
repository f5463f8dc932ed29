#include "agent_benches/zareve/page/zareve_review_batch_list.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QListView>
#include <QScrollBar>
#include <QTest>

#include "framework/theme/app_theme.h"
#include "support/print_to.h"

namespace {

agent_benches::ZareveSourceReviewBatch reviewBatch(const QString& id, const QString& goal) {
    agent_benches::ZareveSourceReviewBatch batch;
    batch.batchId = id;
    batch.libraryId = QStringLiteral("kb-a");
    batch.goal = goal;
    batch.items.append(agent_benches::ZareveSourceReviewItem{
        {QStringLiteral("source.pubmed-1"), QStringLiteral("sha256:") + QString(64, QChar('a'))}});
    return batch;
}

// In the left column's width a batch's goal takes one line, cut with an ellipsis; the list never
// scrolls sideways. The rows share the first row's size, so the long goal comes first.
TEST(ZareveReviewBatchListTest, AGoalTakesOneLineCutAtTheColumnsWidth) {
    const QString longGoal = QStringLiteral(
        "检索并整理近五年高血压合并慢性肾病患者降压目标与药物选择的随机对照试验与指南推荐意见");
    const struct {
        const char* what;
        QString goal;
        QString shownGoal;
    } cases[] = {
        {"a goal wider than the column", longGoal, longGoal},
        {"a short goal", QStringLiteral("高血压指南"), QStringLiteral("高血压指南")},
        {"a goal of several lines", QStringLiteral("高血压指南\n慢性肾病\r\n降压目标"),
         QStringLiteral("高血压指南 慢性肾病 降压目标")},
    };
    QList<agent_benches::ZareveSourceReviewBatch> batches;
    for (const auto& c : cases)
        batches.append(reviewBatch(QStringLiteral("batch-%1").arg(batches.size()), c.goal));

    agent_benches::ZareveReviewBatchList list([](const agent_benches::ZareveSourceReviewBatch&) {});
    list.resize(260, 240);
    list.setBatches(batches, batches.at(1).batchId);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QListView* view = list.listView();
    QApplication::processEvents();

    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(view->textElideMode(), Qt::ElideRight);
    ASSERT_EQ(view->model()->rowCount(), int(std::size(cases)));
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        const auto& c = cases[row];
        SCOPED_TRACE(c.what);
        const QModelIndex index = view->model()->index(row, 0);
        EXPECT_EQ(index.data().toString(), c.shownGoal + QStringLiteral("\n已审核 0/1 · 已通过 0"));
        const QRect rect = view->visualRect(index);
        EXPECT_GE(rect.left(), 0);
        EXPECT_LE(rect.right(), view->viewport()->width() - 1);
    }
    // The long goal does not fit: the view cuts it where it draws it.
    EXPECT_GT(view->fontMetrics().horizontalAdvance(longGoal),
              view->visualRect(view->model()->index(0, 0)).width());
}

// Under the application's theme, as the bench shows it: the starter task's goal is cut at the
// column's edge and the list does not scroll sideways.
TEST(ZareveReviewBatchListTest, UnderTheThemeALongGoalIsCutWithoutSideScrolling) {
    framework::AppTheme::instance().install(framework::Brightness::Light);
    const QString goal = QStringLiteral(
        "为“Sleep guideline KB”建立一份基础资料包：优先整理当前专科的指南与共识，记录公开来源、"
        "适用范围、版本信息和无法取得全文的证据不确定性。");
    agent_benches::ZareveReviewBatchList list([](const agent_benches::ZareveSourceReviewBatch&) {});
    list.resize(300, 340);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    list.setBatches({reviewBatch(QStringLiteral("batch-task-1"), goal)}, std::nullopt);
    QApplication::processEvents();

    QListView* view = list.listView();
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
    const QRect rect = view->visualRect(view->model()->index(0, 0));
    EXPECT_LE(rect.right(), view->viewport()->width() - 1);
}

}  // namespace

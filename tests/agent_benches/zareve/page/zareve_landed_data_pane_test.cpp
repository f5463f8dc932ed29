#include "agent_benches/zareve/page/zareve_landed_data_pane.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QListView>

#include "support/print_to.h"

namespace {

using agent_benches::ZareveSourceReviewDecision;

agent_benches::ZareveSourceReviewItem reviewItem(const QString& id,
                                                 ZareveSourceReviewDecision decision) {
    agent_benches::ZareveSourceReviewItem item{
        {id, QStringLiteral("sha256:") + QString(64, QChar('a'))}};
    item.decision = decision;
    return item;
}

// A source tile's subtitle carries the decision's name and the staged availability as they are
// recorded; a source without staged details reads "unknown" and "metadata unavailable".
TEST(ZareveLandedDataPaneTest, SourceTilesShowTheRecordedNames) {
    agent_benches::ZareveSourceReviewBatch batch;
    batch.batchId = QStringLiteral("batch-1");
    batch.libraryId = QStringLiteral("kb-a");
    batch.goal = QStringLiteral("高血压指南");
    batch.items = {reviewItem("source.pubmed-1", ZareveSourceReviewDecision::approved),
                   reviewItem("source.pubmed-2", ZareveSourceReviewDecision::alreadyIncluded)};
    agent_benches::ZareveLandedData data;
    data.hasReviewStore = true;
    data.reviews = {batch};
    data.details.insert(
        "source.pubmed-1",
        framework::Json::parse(
            R"({"title":"指南","sourceType":"guideline","availability":"metadata_only"})"));

    agent_benches::ZareveLandedDataPane pane({});
    pane.setData(data);
    const QAbstractItemModel* rows = pane.listView()->model();
    ASSERT_EQ(rows->rowCount(), 3);
    EXPECT_EQ(rows->index(0, 0).data().toString(), QStringLiteral("来源检索落盘（2）"));
    EXPECT_EQ(
        rows->index(1, 0).data().toString(),
        QStringLiteral("指南\napproved · guideline · metadata_only · 批次 batch-1    已落盘"));
    EXPECT_EQ(rows->index(2, 0).data().toString(),
              QStringLiteral("source.pubmed-2\nalreadyIncluded · unknown · metadata unavailable · "
                             "批次 batch-1    未找到本地详情"));
}

}  // namespace

#pragma once

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

#include "agent_benches/zareve/sources/zareve_source_review.h"

class QLabel;
class QListView;
class QStandardItemModel;

namespace agent_benches {

// "已审核 R/N · 已通过 K" of a review batch.
QString zareveReviewProgressText(const ZareveSourceReviewBatch& batch);

// The left pane's review batches ("待审核资料批次"), newest first, the selected one marked;
// clicking or Enter on one calls the select callback. Hidden while there is none. UI thread.
class ZareveReviewBatchList : public QWidget {
    Q_OBJECT
public:
    using SelectCallback = std::function<void(const ZareveSourceReviewBatch&)>;

    explicit ZareveReviewBatchList(SelectCallback onSelect, QWidget* parent = nullptr);

    void setBatches(const QList<ZareveSourceReviewBatch>& batches,
                    const std::optional<QString>& selectedBatchId);
    QListView* listView() const { return _list; }

private:
    SelectCallback _onSelect;
    QList<ZareveSourceReviewBatch> _batches;
    QListView* _list = nullptr;
    QStandardItemModel* _model = nullptr;
};

}  // namespace agent_benches

#pragma once

#include <QMap>
#include <QWidget>
#include <functional>
#include <optional>

#include "agent_benches/zareve/sources/zareve_source_review.h"

class QLabel;
class QListView;
class QPushButton;
class QStandardItemModel;

namespace agent_benches {

// The centre's "来源审核" of one review batch: its goal and progress, "冻结通过项" (offered when
// nothing is pending and no approved set is known), "开始规范化" (offered for a known approved set
// when the bench can normalize one), and its items (the staged title, else the source id; the
// decision in words, and the source id beside a title) with "通过", "拒绝" and "重复" for the
// current item. The buttons only call back; the page decides, saves and hands the new batch in
// again. UI thread.
class ZareveSourceReviewPane : public QWidget {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void(const ZareveSourceReviewItem&, ZareveSourceReviewDecision)> onDecide;
        std::function<void()> onFreeze;
        std::function<void()> onNormalize;
        // Enter or a double click on an item.
        std::function<void(const ZareveSourceReviewItem&)> onOpen;
    };

    ZareveSourceReviewPane(Callbacks callbacks, QWidget* parent = nullptr);

    // `canDecide`: a review store exists; `approvedKnown`: the page holds the batch's frozen set;
    // `canNormalize`: the bench has a launcher for approved sets; `details`: the staged hits
    // known so far, by source id.
    void setBatch(const ZareveSourceReviewBatch& batch, bool canDecide, bool approvedKnown,
                  bool canNormalize = false, const QMap<QString, Json>& details = {});

    QLabel* summary() const { return _summary; }
    QListView* itemsView() const { return _items; }
    QPushButton* freezeButton() const { return _freeze; }
    QPushButton* normalizeButton() const { return _normalize; }
    QPushButton* approveButton() const { return _approve; }
    QPushButton* rejectButton() const { return _reject; }
    QPushButton* duplicateButton() const { return _duplicate; }

private:
    void decide(ZareveSourceReviewDecision decision);

    Callbacks _callbacks;
    std::optional<ZareveSourceReviewBatch> _batch;
    QLabel* _summary = nullptr;
    QPushButton* _freeze = nullptr;
    QPushButton* _normalize = nullptr;
    QListView* _items = nullptr;
    QStandardItemModel* _model = nullptr;
    QPushButton* _approve = nullptr;
    QPushButton* _reject = nullptr;
    QPushButton* _duplicate = nullptr;
};

}  // namespace agent_benches

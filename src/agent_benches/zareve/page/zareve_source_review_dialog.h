#pragma once

#include <QCoroTask>
#include <optional>

#include "agent_benches/zareve/sources/zareve_source_review.h"
#include "framework/platform/modal_layer_dialog.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace agent_benches {

// What the review dialog closed with: a decision and the typed note.
struct ZareveSourceReviewAnswer {
    ZareveSourceReviewDecision decision;
    QString note;
};

// "来源详情与审核" of one review item: the staged hit's title, type, locator, PMID/DOI,
// availability, licence and summary (placeholders when unknown), the source digest, the
// landing page when given, and a note field with the item's note. "取消" and Esc close with
// nothing; "重复", "拒绝" and "通过" close with that decision. ask() opens it as a layer of a shown
// window, which a press beside it leaves open with the typed note. UI thread.
class ZareveSourceReviewDialog : public framework::ModalLayerDialog {
    Q_OBJECT
public:
    // `hit`: the staged source hit, none when its details are missing.
    ZareveSourceReviewDialog(const ZareveSourceReviewItem& item, const std::optional<Json>& hit,
                             QWidget* parent = nullptr);

    static QCoro::Task<std::optional<ZareveSourceReviewAnswer>> ask(QWidget* parent,
                                                                    ZareveSourceReviewItem item,
                                                                    std::optional<Json> hit);

    const std::optional<ZareveSourceReviewAnswer>& answer() const { return _answer; }
    QLabel* details() const { return _details; }
    QPlainTextEdit* noteField() const { return _note; }
    QPushButton* approveButton() const { return _approve; }
    QPushButton* rejectButton() const { return _reject; }
    QPushButton* duplicateButton() const { return _duplicate; }
    QPushButton* cancelButton() const { return _cancel; }

protected:
    void pressedOutside() override {}

private:
    void close(ZareveSourceReviewDecision decision);

    std::optional<ZareveSourceReviewAnswer> _answer;
    QLabel* _details = nullptr;
    QPlainTextEdit* _note = nullptr;
    QPushButton* _approve = nullptr;
    QPushButton* _reject = nullptr;
    QPushButton* _duplicate = nullptr;
    QPushButton* _cancel = nullptr;
};

}  // namespace agent_benches

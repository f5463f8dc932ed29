#pragma once

#include <QFrame>
#include <QPointer>
#include <QString>
#include <optional>

class QLabel;
class QSlider;

namespace scenario {

class ZareveProductionBatch;
class ZareveProductionBatchRecorder;

// "已收录 A/T 条来源" and what the batch's state adds (budget breach, receipt fault, coverage
// gap, collection complete, or the pages searched so far).
QString zareveBatchStatusText(const ZareveProductionBatch& batch);
// The one-line summary of the collapsed task card.
QString zareveCollapsedBatchSummary(const ZareveProductionBatch& batch);

// The current batch's status row: its status line (the batch id, counts and pages as tooltip)
// and the page budget "上限 N 页" with a slider from 1 to 10. Dragging moves only the shown
// value; releasing asks the recorder for that budget (a refused value is ignored). It follows
// the recorder's changes. UI thread.
class ZareveBatchStatusPanel : public QFrame {
    Q_OBJECT
public:
    explicit ZareveBatchStatusPanel(ZareveProductionBatchRecorder* recorder,
                                    QWidget* parent = nullptr);

    QLabel* statusLabel() const { return _status; }
    QLabel* budgetLabel() const { return _budget; }
    QSlider* budgetSlider() const { return _slider; }
    // Whether the alert look (receipt fault or coverage gap) is shown.
    bool alerting() const { return _alerting; }

private:
    void refresh();
    void showBudget(qint64 value);

    QPointer<ZareveProductionBatchRecorder> _recorder;
    QLabel* _status = nullptr;
    QLabel* _budget = nullptr;
    QSlider* _slider = nullptr;
    std::optional<int> _dragged;
    bool _alerting = false;
};

}  // namespace scenario

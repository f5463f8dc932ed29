#pragma once

#include <QFrame>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QSlider;

namespace agent_benches {

class ZareveProductionBatch;
class ZareveProductionBatchRecorder;
enum class ZarevePipelineJobStatus;

// What the production actions of the open bench can do; the callbacks belong to the page.
struct ZareveProductionActionServices {
    bool hasNormalizeLauncher = false;
    std::optional<QString> normalizeUnavailableReason;
    std::function<void()> onStartNormalize;
    std::function<void()> onOpenNormalizedOutput;
    std::function<void()> onOpenReviewTemplate;
};

// "规范化：排队中", …, "规范化失败：" with the error code (else "执行错误").
QString zareveNormalizeStatusLabel(ZarevePipelineJobStatus status,
                                   const std::optional<QString>& errorCode);
// Whether the batch has a production actions row: a normalize status, a normalized output
// awaiting review, or a normalizable batch with a launcher or an unavailability reason.
bool zareveHasProductionActions(const ZareveProductionBatch& batch,
                                const ZareveProductionActionServices& services);

// "已收录 A/T 条来源" and what the batch's state adds (budget breach, receipt fault, coverage
// gap, collection complete, or the pages searched so far).
QString zareveBatchStatusText(const ZareveProductionBatch& batch);
// The one-line summary of the collapsed task card.
QString zareveCollapsedBatchSummary(const ZareveProductionBatch& batch);

// The current batch's status row: its status line (the batch id, counts and pages as tooltip)
// and the page budget "上限 N 页" with a slider from 1 to 10. Dragging moves only the shown
// value; releasing asks the recorder for that budget (a refused value is ignored). Below it,
// when the batch has any, the production actions: the normalize status chip, "查看规范化结果"
// and "查看审核模板", "开始规范化" (disabled while a start runs or the batch is normalizing or
// awaiting review) or the chip "规范化执行环境不可用". It follows the recorder's changes. UI
// thread.
class ZareveBatchStatusPanel : public QFrame {
    Q_OBJECT
public:
    explicit ZareveBatchStatusPanel(ZareveProductionBatchRecorder* recorder,
                                    ZareveProductionActionServices actions = {},
                                    QWidget* parent = nullptr);

    QLabel* statusLabel() const { return _status; }
    // The whole status line, which the label cuts to its width.
    const QString& statusText() const { return _statusText; }
    QLabel* budgetLabel() const { return _budget; }
    QSlider* budgetSlider() const { return _slider; }
    // Whether the alert look (receipt fault or coverage gap) is shown.
    bool alerting() const { return _alerting; }
    QWidget* actionsRow() const { return _actions; }
    QLabel* normalizeStatusChip() const { return _normalizeChip; }
    QPushButton* viewOutputButton() const { return _viewOutput; }
    QPushButton* viewTemplateButton() const { return _viewTemplate; }
    QPushButton* startNormalizeButton() const { return _start; }
    QLabel* unavailableChip() const { return _unavailable; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void showStatus();
    void refreshActions(const ZareveProductionBatch& batch);
    void showBudget(qint64 value);

    QPointer<ZareveProductionBatchRecorder> _recorder;
    ZareveProductionActionServices _services;
    QLabel* _icon = nullptr;
    QLabel* _status = nullptr;
    // The whole status line; the label shows it cut to one line.
    QString _statusText;
    QLabel* _budget = nullptr;
    QSlider* _slider = nullptr;
    QWidget* _actions = nullptr;
    QLabel* _normalizeChip = nullptr;
    QLabel* _normalizeIcon = nullptr;
    QPushButton* _viewOutput = nullptr;
    QPushButton* _viewTemplate = nullptr;
    QPushButton* _start = nullptr;
    QLabel* _unavailable = nullptr;
    std::optional<int> _dragged;
    bool _alerting = false;
};

}  // namespace agent_benches

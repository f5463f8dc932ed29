#include "scenario/zareve/page/zareve_batch_status.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>

#include "framework/platform/fire_and_forget.h"
#include "framework/theme/app_theme.h"
#include "scenario/zareve/zareve_bench_errors.h"
#include "scenario/zareve/zareve_production_batch.h"
#include "scenario/zareve/zareve_production_batch_recorder.h"

namespace scenario {

namespace {

QString countText(qint64 value) { return QString::number(value); }

// A refused budget changes nothing.
QCoro::Task<> setBudget(QPointer<ZareveProductionBatchRecorder> recorder, qint64 pages) {
    if (!recorder) co_return;
    try {
        auto setting = recorder->setMaxTotalPages(pages);
        co_await std::move(setting);
    } catch (const ZareveArgumentError&) {
    }
}

}  // namespace

QString zareveBatchStatusText(const ZareveProductionBatch& batch) {
    const QString head = QStringLiteral("已收录 ") + countText(batch.acceptedCount()) +
                         QStringLiteral("/") + countText(batch.targetAccepted()) +
                         QStringLiteral(" 条来源");
    const QString pages = countText(batch.pageCount());
    if (const std::optional<QString> violation = batch.invariantViolation()) {
        if (*violation == QLatin1String("zareve_production.page_budget_exceeded"))
            return head + QStringLiteral(" · 此批次记录了 ") + pages +
                   QStringLiteral(" 页，但当时上限为 ") + countText(batch.maxTotalPages()) +
                   QStringLiteral(" 页；已停止，不能继续或规范化");
        return head + QStringLiteral(" · 历史来源收据异常，已阻止规范化；请新建增量任务");
    }
    if (batch.hasCoverageGap())
        return head + QStringLiteral(" · 本批次已停止，历史检索 ") + pages +
               QStringLiteral(" 页，仍有覆盖缺口");
    if (batch.sourceCollectionComplete())
        return head + QStringLiteral(" · 来源收集已完成，历史检索 ") + pages +
               QStringLiteral(" 页");
    return head + QStringLiteral(" · 当前已检索 ") + pages + QStringLiteral(" 页");
}

QString zareveCollapsedBatchSummary(const ZareveProductionBatch& batch) {
    if (batch.invariantViolation()) return QStringLiteral("历史批次来源收据异常 · 不能规范化");
    return QStringLiteral("已收录 ") + countText(batch.acceptedCount()) + QStringLiteral("/") +
           countText(batch.targetAccepted()) + QStringLiteral(" 条 · ") +
           (batch.hasCoverageGap() ? QStringLiteral("存在覆盖缺口")
                                   : QStringLiteral("来源收集完成"));
}

ZareveBatchStatusPanel::ZareveBatchStatusPanel(ZareveProductionBatchRecorder* recorder,
                                               QWidget* parent)
    : QFrame(parent), _recorder(recorder) {
    setObjectName(QStringLiteral("zareveBatchStatus"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 10, 6);
    _status = new QLabel(this);
    _status->setTextFormat(Qt::PlainText);
    _status->setMinimumWidth(0);
    row->addWidget(_status, 1);
    auto* budget = new QWidget(this);
    budget->setFixedWidth(164);
    budget->setToolTip(QStringLiteral(
        "限制当前资料任务可检索的总页数。达到上限后会保留已收集来源并进入整理阶段。"));
    auto* budgetRow = new QHBoxLayout(budget);
    budgetRow->setContentsMargins(0, 0, 0, 0);
    _budget = new QLabel(budget);
    budgetRow->addWidget(_budget);
    _slider = new QSlider(Qt::Horizontal, budget);
    _slider->setRange(1, 10);
    _slider->setPageStep(1);
    budgetRow->addWidget(_slider, 1);
    row->addWidget(budget);

    connect(_slider, &QSlider::sliderMoved, this, [this](int value) {
        _dragged = value;
        showBudget(value);
    });
    connect(_slider, &QSlider::sliderReleased, this, [this] {
        const int value = _slider->value();
        _dragged.reset();
        framework::fireAndForget(setBudget(_recorder, value), QStringLiteral("Page budget"));
    });
    // Keyboard steps have no drag: each one is a release.
    connect(_slider, &QSlider::actionTriggered, this, [this](int action) {
        if (action == QAbstractSlider::SliderMove || _slider->isSliderDown()) return;
        QMetaObject::invokeMethod(
            this,
            [this] {
                framework::fireAndForget(setBudget(_recorder, _slider->value()),
                                         QStringLiteral("Page budget"));
            },
            Qt::QueuedConnection);
    });
    if (_recorder)
        connect(_recorder, &ZareveProductionBatchRecorder::changed, this,
                &ZareveBatchStatusPanel::refresh);
    refresh();
}

void ZareveBatchStatusPanel::showBudget(qint64 value) {
    const qint64 clamped = std::clamp<qint64>(value, 1, 10);
    _budget->setText(QStringLiteral("上限 ") + QString::number(clamped) + QStringLiteral(" 页"));
    _slider->setToolTip(QString::number(clamped) + QStringLiteral(" 页"));
    if (!_slider->isSliderDown()) {
        const QSignalBlocker block(_slider);
        _slider->setValue(int(clamped));
    }
}

void ZareveBatchStatusPanel::refresh() {
    if (!_recorder || !_recorder->currentBatch()) {
        _status->clear();
        return;
    }
    const ZareveProductionBatch& batch = *_recorder->currentBatch();
    _status->setText(zareveBatchStatusText(batch));
    _status->setToolTip(QStringLiteral("批次 ") + batch.batchId() + QStringLiteral("\n已接受 ") +
                        countText(batch.acceptedCount()) + QStringLiteral("/") +
                        countText(batch.targetAccepted()) + QStringLiteral(" 条\n历史累计检索 ") +
                        countText(batch.pageCount()) + QStringLiteral(" 页"));
    _alerting = batch.invariantViolation().has_value() || batch.hasCoverageGap();
    const auto& scheme = framework::AppTheme::tokens().scheme;
    QColor fill = _alerting ? scheme.errorContainer : scheme.secondaryContainer;
    fill.setAlphaF(_alerting ? 0.28 : 0.45);
    setStyleSheet(QStringLiteral("#zareveBatchStatus { background: %1; border-radius: 8px; }")
                      .arg(fill.name(QColor::HexArgb)));
    showBudget(_dragged.value_or(int(_recorder->pendingPageBudget())));
}

}  // namespace scenario

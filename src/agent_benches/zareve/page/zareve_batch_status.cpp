#include "agent_benches/zareve/page/zareve_batch_status.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QSlider>
#include <QVBoxLayout>

#include "agent_benches/zareve/common/zareve_bench_errors.h"
#include "agent_benches/zareve/production/zareve_production_batch.h"
#include "agent_benches/zareve/production/zareve_production_batch_recorder.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"

namespace agent_benches {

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

// The compact outlined look of the production actions.
QPushButton* productionActionButton(const QString& text, const QString& icon, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setIcon(framework::kitIcon(icon, framework::AppTheme::tokens().scheme.primary, 16));
    button->setMinimumHeight(34);
    button->setStyleSheet(QStringLiteral("QPushButton { padding: 5px 8px; }"));
    button->setAutoDefault(false);
    return button;
}

// An icon and a text on a rounded tint; the text label is returned.
QLabel* productionChip(QWidget* parent, QLabel** icon) {
    auto* chip = new QFrame(parent);
    chip->setObjectName(QStringLiteral("zareveProductionChip"));
    chip->setStyleSheet(QStringLiteral("#zareveProductionChip { background: %1; border-radius: "
                                       "8px; }")
                            .arg(framework::AppTheme::tokens().scheme.surfaceContainerHigh.name()));
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(8, 5, 8, 5);
    row->setSpacing(6);
    *icon = new QLabel(chip);
    row->addWidget(*icon);
    auto* text = new QLabel(chip);
    text->setTextFormat(Qt::PlainText);
    row->addWidget(text);
    return text;
}

QString normalizeIconName(ZarevePipelineJobStatus status) {
    switch (status) {
        case ZarevePipelineJobStatus::queued:
            return QStringLiteral("schedule");
        case ZarevePipelineJobStatus::running:
            return QStringLiteral("refresh");
        case ZarevePipelineJobStatus::succeeded:
            return QStringLiteral("fact_check");
        case ZarevePipelineJobStatus::failed:
            return QStringLiteral("error_outline");
        case ZarevePipelineJobStatus::cancelled:
            break;
    }
    return QStringLiteral("cancel");
}

bool awaitingReviewWithOutput(const ZareveProductionBatch& batch) {
    return batch.status() == ZareveProductionBatchStatus::awaitingReview &&
           batch.fields().normalizedArtifactRef.has_value();
}

}  // namespace

QString zareveNormalizeStatusLabel(ZarevePipelineJobStatus status,
                                   const std::optional<QString>& errorCode) {
    switch (status) {
        case ZarevePipelineJobStatus::queued:
            return QStringLiteral("规范化：排队中");
        case ZarevePipelineJobStatus::running:
            return QStringLiteral("规范化：执行中");
        case ZarevePipelineJobStatus::succeeded:
            return QStringLiteral("规范化完成：待人工审核");
        case ZarevePipelineJobStatus::failed:
            return QStringLiteral("规范化失败：") + errorCode.value_or(QStringLiteral("执行错误"));
        case ZarevePipelineJobStatus::cancelled:
            break;
    }
    return QStringLiteral("规范化已取消");
}

bool zareveHasProductionActions(const ZareveProductionBatch& batch,
                                const ZareveProductionActionServices& services) {
    return batch.fields().normalizeStatus.has_value() || awaitingReviewWithOutput(batch) ||
           (services.hasNormalizeLauncher && batch.canNormalize()) ||
           (services.normalizeUnavailableReason && batch.canNormalize());
}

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
                                               ZareveProductionActionServices actions,
                                               QWidget* parent)
    : QFrame(parent), _recorder(recorder), _services(std::move(actions)) {
    setObjectName(QStringLiteral("zareveBatchStatus"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 6, 10, 6);
    column->setSpacing(6);
    auto* row = new QHBoxLayout();
    column->addLayout(row);
    _icon = new QLabel(this);
    row->addWidget(_icon);
    _status = new QLabel(this);
    _status->setTextFormat(Qt::PlainText);
    _status->setMinimumWidth(0);
    _status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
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

    _actions = new QWidget(this);
    auto* flow = new framework::FlowLayout(8, 6, _actions);
    flow->setRunAlignment(Qt::AlignLeft);
    flow->setContentsMargins(0, 0, 0, 0);
    _normalizeChip = productionChip(_actions, &_normalizeIcon);
    flow->addWidget(_normalizeChip->parentWidget());
    _viewOutput = productionActionButton(QStringLiteral("查看规范化结果"),
                                         QStringLiteral("description"), _actions);
    flow->addWidget(_viewOutput);
    _viewTemplate = productionActionButton(QStringLiteral("查看审核模板"),
                                           QStringLiteral("fact_check"), _actions);
    flow->addWidget(_viewTemplate);
    _start = productionActionButton(QStringLiteral("开始规范化"), QStringLiteral("play"), _actions);
    flow->addWidget(_start);
    QLabel* offIcon = nullptr;
    _unavailable = productionChip(_actions, &offIcon);
    _unavailable->setText(QStringLiteral("规范化执行环境不可用"));
    offIcon->setPixmap(framework::kitIconPixmap(
        QStringLiteral("cloud_off"), framework::AppTheme::tokens().scheme.onSurfaceVariant, 16));
    flow->addWidget(_unavailable->parentWidget());
    column->addWidget(_actions);
    connect(_viewOutput, &QPushButton::clicked, this, [this] {
        if (_services.onOpenNormalizedOutput) _services.onOpenNormalizedOutput();
    });
    connect(_viewTemplate, &QPushButton::clicked, this, [this] {
        if (_services.onOpenReviewTemplate) _services.onOpenReviewTemplate();
    });
    connect(_start, &QPushButton::clicked, this, [this] {
        if (_services.onStartNormalize) _services.onStartNormalize();
    });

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
        _statusText.clear();
        _status->clear();
        _actions->hide();
        return;
    }
    const ZareveProductionBatch& batch = *_recorder->currentBatch();
    _statusText = zareveBatchStatusText(batch);
    showStatus();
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
    _icon->setPixmap(framework::kitIconPixmap(
        _alerting ? QStringLiteral("info_outline") : QStringLiteral("search"),
        _alerting ? scheme.onErrorContainer : scheme.primary, 18));
    showBudget(_dragged.value_or(int(_recorder->pendingPageBudget())));
    refreshActions(batch);
}

void ZareveBatchStatusPanel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    showStatus();
}

void ZareveBatchStatusPanel::showStatus() {
    _status->setText(
        _status->fontMetrics().elidedText(_statusText, Qt::ElideRight, _status->width()));
}

void ZareveBatchStatusPanel::refreshActions(const ZareveProductionBatch& batch) {
    _actions->setVisible(zareveHasProductionActions(batch, _services));
    const ZareveProductionBatchFields& f = batch.fields();
    _normalizeChip->parentWidget()->setVisible(f.normalizeStatus.has_value());
    if (f.normalizeStatus) {
        _normalizeChip->setText(
            zareveNormalizeStatusLabel(*f.normalizeStatus, f.normalizeErrorCode));
        _normalizeIcon->setPixmap(
            framework::kitIconPixmap(normalizeIconName(*f.normalizeStatus),
                                     framework::AppTheme::tokens().scheme.primary, 16));
    }
    const bool reviewable = awaitingReviewWithOutput(batch);
    _viewOutput->setVisible(reviewable);
    _viewTemplate->setVisible(reviewable);
    _start->setVisible(_services.hasNormalizeLauncher && batch.canNormalize());
    _start->setEnabled(batch.status() != ZareveProductionBatchStatus::normalizing &&
                       batch.status() != ZareveProductionBatchStatus::awaitingReview &&
                       !_recorder->normalizeStarting());
    const bool unavailable = !_services.hasNormalizeLauncher && batch.acceptedCount() > 0 &&
                             _services.normalizeUnavailableReason.has_value();
    _unavailable->parentWidget()->setVisible(unavailable);
    _unavailable->parentWidget()->setToolTip(
        _services.normalizeUnavailableReason.value_or(QString()));
}

}  // namespace agent_benches

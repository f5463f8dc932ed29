#include "agent_benches/zareve/page/zareve_task_input_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "agent_benches/zareve/page/zareve_batch_status.h"
#include "agent_benches/zareve/production/zareve_production_batch_recorder.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"

namespace agent_benches {

namespace {

QPushButton* compactButton(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setMinimumHeight(32);
    button->setStyleSheet(QStringLiteral("QPushButton { padding: 4px 8px; }"));
    button->setAutoDefault(false);
    return button;
}

}  // namespace

QString zareveTaskLifecycleLabel(ZareveTaskLifecycle lifecycle) {
    switch (lifecycle) {
        case ZareveTaskLifecycle::planned:
            return QStringLiteral("待规划");
        case ZareveTaskLifecycle::awaitingConfirmation:
            return QStringLiteral("已确认，等待执行");
        case ZareveTaskLifecycle::running:
            return QStringLiteral("正在执行");
        case ZareveTaskLifecycle::blocked:
            return QStringLiteral("需要处理");
        case ZareveTaskLifecycle::draftReady:
            return QStringLiteral("草稿可审阅");
        case ZareveTaskLifecycle::cancelled:
            return QStringLiteral("已取消");
        case ZareveTaskLifecycle::failed:
            return QStringLiteral("执行失败");
        case ZareveTaskLifecycle::completed:
            return QStringLiteral("已完成");
    }
    return {};
}

QList<ZareveTaskPreset> zareveTaskPresets(const KnowledgeLibrary& library) {
    const QString description = library.description().trimmed();
    const QString scope = description.isEmpty() ? library.name()
                                                : library.name() + QStringLiteral("（") +
                                                      description + QStringLiteral("）");
    return {
        {ZareveTaskTemplate::guidelineDigest,
         QStringLiteral("围绕") + scope +
             QStringLiteral(
                 "整理中文及国际指南、专家共识，优先筛选与当前专科直接相关的权威来源。")},
        {ZareveTaskTemplate::evidenceDigest,
         QStringLiteral("围绕") + scope +
             QStringLiteral("汇总近年高相关文献，区分指南、共识、系统综述和原始研究。")},
        {ZareveTaskTemplate::medicationLibrary,
         QStringLiteral("围绕") + scope +
             QStringLiteral("整理相关药品资料，包括适应证、禁忌证、相互作用和来源版本。")},
        {ZareveTaskTemplate::workbenchReference,
         QStringLiteral("为") + scope +
             QStringLiteral("构建可供临床、科研和普通用户工作台调用的参考资料包。")},
    };
}

ZareveTaskInputCard::ZareveTaskInputCard(Services services, KnowledgeLibrary library,
                                         QWidget* parent)
    : QFrame(parent),
      _services(std::move(services)),
      _library(std::move(library)),
      _presets(zareveTaskPresets(_library)) {
    setObjectName(QStringLiteral("zareveTaskCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 8, 10, 8);

    auto* header = new QHBoxLayout();
    _icon = new QLabel(this);
    header->addWidget(_icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout();
    _title = new QLabel(this);
    QFont bold = _title->font();
    bold.setBold(true);
    _title->setFont(bold);
    _title->setTextFormat(Qt::PlainText);
    texts->addWidget(_title);
    _statusText = new QLabel(this);
    _statusText->setTextFormat(Qt::PlainText);
    _statusText->setWordWrap(true);
    texts->addWidget(_statusText);
    header->addLayout(texts, 1);
    _adjust = compactButton(QStringLiteral("调整"), this);
    _reset = compactButton(QStringLiteral("重置"), this);
    header->addWidget(_adjust);
    header->addWidget(_reset);
    _toggle = new QToolButton(this);
    _toggle->setAutoRaise(true);
    header->addWidget(_toggle);
    column->addLayout(header);

    _body = new QWidget(this);
    auto* bodyColumn = new QVBoxLayout(_body);
    bodyColumn->setContentsMargins(0, 4, 0, 0);
    bodyColumn->addWidget(new QLabel(QStringLiteral("快捷任务"), _body));
    auto* chips = new framework::FlowLayout(8, 6);
    for (const ZareveTaskPreset& preset : _presets) {
        QPushButton* chip = compactButton(zareveTaskLabel(preset.taskTemplate), _body);
        chip->setCheckable(true);
        chips->addWidget(chip);
        _chips.append(chip);
        connect(chip, &QPushButton::clicked, this, [this, preset] {
            if (_services.onPreset) _services.onPreset(preset);
        });
    }
    bodyColumn->addLayout(chips);
    _batch = new ZareveBatchStatusPanel(_services.recorder, _services.production, _body);
    bodyColumn->addWidget(_batch);
    _diagnostics = new QLabel(_body);
    _diagnostics->setTextFormat(Qt::PlainText);
    _diagnostics->setWordWrap(true);
    _diagnostics->setObjectName(QStringLiteral("zareveChineseDiagnostics"));
    bodyColumn->addWidget(_diagnostics);
    column->addWidget(_body);

    connect(_adjust, &QPushButton::clicked, this, [this] {
        if (_services.onAdjust) _services.onAdjust();
    });
    connect(_reset, &QPushButton::clicked, this, [this] {
        if (_services.onReset) _services.onReset();
    });
    connect(_toggle, &QToolButton::clicked, this, [this] {
        if (_services.onExpandedChanged) _services.onExpandedChanged(!_expanded);
    });
    if (_services.recorder)
        connect(_services.recorder, &ZareveProductionBatchRecorder::changed, this,
                [this] { refresh(_expanded, _lastDiagnostics); });
    refresh(true, std::nullopt);
}

void ZareveTaskInputCard::refresh(
    bool expanded, const std::optional<ZareveChineseSourceBatchDiagnostics>& diagnostics) {
    _expanded = expanded;
    _lastDiagnostics = diagnostics;
    const auto& scheme = framework::AppTheme::tokens().scheme;
    const std::optional<ZareveTaskPlan>& plan =
        _services.launcher ? _services.launcher->plan() : std::nullopt;
    _icon->setPixmap(framework::kitIconPixmap(
        plan ? QStringLiteral("task_alt") : QStringLiteral("assignment"), scheme.primary, 20));
    const QString title =
        plan ? zareveTaskLabel(plan->taskTemplate) : QStringLiteral("尚未选择任务");
    const QString status = plan ? zareveTaskLifecycleLabel(plan->task.lifecycle())
                                : QStringLiteral("选择快捷任务，或创建一个自定义任务");
    const std::optional<ZareveProductionBatch>* batch =
        _services.recorder ? &_services.recorder->currentBatch() : nullptr;
    const bool hasBatch = batch && batch->has_value();
    if (expanded) {
        _title->setText(title);
        _title->show();
        _statusText->setText(status);
    } else {
        _title->hide();
        _statusText->setText(title + QStringLiteral(" · ") +
                             (hasBatch ? zareveCollapsedBatchSummary(**batch) : status));
    }
    _adjust->setVisible(plan.has_value());
    _reset->setVisible(plan.has_value());
    _toggle->setIcon(
        framework::kitIcon(expanded ? QStringLiteral("expand_less") : QStringLiteral("expand_more"),
                           scheme.onSurfaceVariant, 20));
    _toggle->setToolTip(expanded ? QStringLiteral("收起任务卡片") : QStringLiteral("展开任务卡片"));
    _body->setVisible(expanded);
    for (int i = 0; i < _chips.size(); ++i)
        _chips[i]->setChecked(plan && plan->taskTemplate == _presets[i].taskTemplate);
    _batch->setVisible(hasBatch);
    _diagnostics->setVisible(diagnostics.has_value());
    if (diagnostics) {
        _diagnostics->setText(diagnostics->businessSummary());
        QColor fill = diagnostics->state() == ZareveChineseSourceBatchStageState::failed
                          ? scheme.errorContainer
                      : diagnostics->state() == ZareveChineseSourceBatchStageState::succeeded
                          ? scheme.secondaryContainer
                          : scheme.surfaceContainerHigh;
        _diagnostics->setStyleSheet(
            QStringLiteral("#zareveChineseDiagnostics { background: %1; border-radius: 6px; "
                           "padding: 6px; }")
                .arg(fill.name()));
    }
}

}  // namespace agent_benches

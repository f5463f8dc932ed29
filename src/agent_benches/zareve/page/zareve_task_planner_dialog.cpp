#include "agent_benches/zareve/page/zareve_task_planner_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace agent_benches {

namespace {

constexpr ZareveTaskTemplate kPlannerTemplates[] = {
    ZareveTaskTemplate::guidelineDigest, ZareveTaskTemplate::medicationLibrary,
    ZareveTaskTemplate::evidenceDigest,  ZareveTaskTemplate::workbenchReference,
    ZareveTaskTemplate::topicUpdate,     ZareveTaskTemplate::draftReview,
};
constexpr ZareveTaskSourceStrategy kPlannerStrategies[] = {
    ZareveTaskSourceStrategy::metadataSearch,
    ZareveTaskSourceStrategy::chinesePublisherMetadata,
    ZareveTaskSourceStrategy::licensedOriginal,
    ZareveTaskSourceStrategy::userProvidedOriginal,
};

QLabel* plannerNote(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

}  // namespace

ZareveTaskPlannerDialog::ZareveTaskPlannerDialog(const KnowledgeLibrary& library,
                                                 PlanCallback onPlan, QWidget* parent)
    : ModalLayerDialog(parent), _onPlan(std::move(onPlan)) {
    const QString title = QStringLiteral("为“") + library.name() + QStringLiteral("”创建资料任务");
    setWindowTitle(title);
    setModal(true);
    auto* column = new QVBoxLayout(panel());
    auto* heading = plannerNote(title, this);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    heading->setFont(bold);
    column->addWidget(heading);

    auto* content = new QWidget(this);
    content->setFixedWidth(460);
    auto* form = new QFormLayout(content);
    form->setContentsMargins(0, 0, 0, 0);
    _template = new QComboBox(content);
    for (ZareveTaskTemplate value : kPlannerTemplates)
        _template->addItem(zareveTaskLabel(value), int(value));
    form->addRow(QStringLiteral("任务模板"), _template);
    _goal = new QPlainTextEdit(content);
    _goal->setPlaceholderText(
        QStringLiteral("例如：整理成人抑郁障碍药物治疗指南的适用条件与监测要点"));
    _goal->setTabChangesFocus(true);
    const int line = _goal->fontMetrics().lineSpacing();
    _goal->setMinimumHeight(line * 2 + 12);
    _goal->setMaximumHeight(line * 4 + 12);
    form->addRow(QStringLiteral("资料范围与目标"), _goal);
    _strategy = new QComboBox(content);
    for (ZareveTaskSourceStrategy value : kPlannerStrategies)
        _strategy->addItem(zareveTaskLabel(value), int(value));
    form->addRow(QStringLiteral("来源策略"), _strategy);
    _authorized = new QCheckBox(QStringLiteral("我确认可提供已授权原文"), content);
    form->addRow(_authorized);
    _declarationHint = plannerNote(
        QStringLiteral("确认前需要声明可提供已授权原文；否则请改用公开元数据检索。"), content);
    _declarationHint->setContentsMargins(0, 4, 0, 0);
    form->addRow(_declarationHint);
    column->addWidget(content);
    column->addSpacing(8);
    auto* frozen = plannerNote(
        QStringLiteral("确认后会冻结知识库、目标、资料类型和来源策略。模型不能改写这些范围。"),
        this);
    frozen->setFixedWidth(460);
    column->addWidget(frozen);

    auto* actions = new QHBoxLayout();
    actions->addStretch(1);
    _cancel = new QPushButton(QStringLiteral("取消"), this);
    _cancel->setAutoDefault(false);
    _confirm = new QPushButton(QStringLiteral("确认计划"), this);
    _confirm->setDefault(true);
    actions->addWidget(_cancel);
    actions->addWidget(_confirm);
    column->addLayout(actions);

    connect(_template, &QComboBox::currentIndexChanged, this, &ZareveTaskPlannerDialog::refresh);
    connect(_strategy, &QComboBox::currentIndexChanged, this, &ZareveTaskPlannerDialog::refresh);
    connect(_goal, &QPlainTextEdit::textChanged, this, &ZareveTaskPlannerDialog::refresh);
    connect(_authorized, &QCheckBox::stateChanged, this, &ZareveTaskPlannerDialog::refresh);
    connect(_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(_confirm, &QPushButton::clicked, this, [this] {
        if (!canConfirm()) return;
        if (_onPlan)
            _onPlan(ZareveTaskTemplate(_template->currentData().toInt()), _goal->toPlainText(),
                    strategy(), _authorized->checkState() == Qt::Checked);
        accept();
    });
    refresh();
}

ZareveTaskSourceStrategy ZareveTaskPlannerDialog::strategy() const {
    return ZareveTaskSourceStrategy(_strategy->currentData().toInt());
}

bool ZareveTaskPlannerDialog::canConfirm() const {
    if (_goal->toPlainText().trimmed().isEmpty()) return false;
    return !(strategy() == ZareveTaskSourceStrategy::userProvidedOriginal &&
             _authorized->checkState() != Qt::Checked);
}

void ZareveTaskPlannerDialog::refresh() {
    const bool asks = strategy() == ZareveTaskSourceStrategy::userProvidedOriginal;
    _authorized->setVisible(asks);
    _declarationHint->setVisible(asks && _authorized->checkState() != Qt::Checked);
    _confirm->setEnabled(canConfirm());
}

}  // namespace agent_benches

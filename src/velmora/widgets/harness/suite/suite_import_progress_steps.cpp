#include "velmora/widgets/harness/suite/suite_import_progress_steps.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/theme/app_theme.h"

namespace velmora::suite_import {

namespace {

struct KindRow {
    const char16_t* label;
    SuiteKindProgress SuiteImportFields::*progress;
};

constexpr KindRow kKindRows[] = {{u"Plugin 包", &SuiteImportFields::plugin},
                                 {u"Skill 包", &SuiteImportFields::skill},
                                 {u"Scenario 包", &SuiteImportFields::scenario},
                                 {u"KB 包", &SuiteImportFields::kb},
                                 {u"全局策略", &SuiteImportFields::globalPolicy},
                                 {u"智能体策略", &SuiteImportFields::agentPolicy}};

void styleBar(QProgressBar* bar, const QColor& colour, int height) {
    bar->setTextVisible(false);
    bar->setFixedHeight(height);
    bar->setStyleSheet(QStringLiteral("QProgressBar { border: none; background: %1; "
                                      "border-radius: %3px; } QProgressBar::chunk { "
                                      "background: %2; border-radius: %3px; }")
                           .arg(framework::AppTheme::tokens().kit.progressBar.name(), colour.name())
                           .arg(height / 2));
}

// Bars count in thousandths so a fraction shows without rounding to whole steps.
void setFraction(QProgressBar* bar, int done, int total) {
    bar->setRange(0, 1000);
    bar->setValue(total < 1 ? 0 : static_cast<int>(1000LL * std::min(done, total) / total));
}

QHBoxLayout* labelled(const QString& label, QWidget* parent) {
    auto* row = new QHBoxLayout();
    QLabel* name = suiteLabel(label, parent);
    name->setFixedWidth(90);
    row->addWidget(name);
    return row;
}

}  // namespace

QString suiteProgressStatus(const SuiteKindProgress& progress) {
    if (progress.done < progress.total)
        return QStringLiteral("%1/%2").arg(progress.done).arg(progress.total);
    if (progress.failed == 0)
        return QStringLiteral("✓ %1/%2").arg(progress.done).arg(progress.total);
    return QStringLiteral("✓%1  ✗%2").arg(progress.done).arg(progress.failed);
}

QString suiteOverallProgressText(int done, int total) {
    const int percent = total < 1 ? 0 : static_cast<int>(100LL * done / total);
    return QStringLiteral("%1 / %2  （%3%）").arg(done).arg(total).arg(percent);
}

SuiteImportExecutingStep::SuiteImportExecutingStep(QWidget* parent) : SuiteImportStep(parent) {
    setObjectName(QStringLiteral("suiteExecutingStep"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(suiteStepHeader(QStringLiteral("套件批量导入 — 执行中"), {}, this));
    column->addStretch(1);
    auto* centre = new QWidget(this);
    centre->setMaximumWidth(520);
    auto* inner = new QVBoxLayout(centre);
    _overall = new QProgressBar(centre);
    _overall->setObjectName(QStringLiteral("suiteOverallBar"));
    styleBar(_overall, framework::AppTheme::tokens().scheme.primary, 10);
    inner->addWidget(_overall);
    _overallText = suiteLabel({}, centre);
    _overallText->setObjectName(QStringLiteral("suiteOverallText"));
    _overallText->setAlignment(Qt::AlignCenter);
    inner->addWidget(_overallText);
    _rows = new QWidget(centre);
    _rowColumn = new QVBoxLayout(_rows);
    _rowColumn->setContentsMargins(0, 12, 0, 0);
    inner->addWidget(_rows);
    centre->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* middle = new QHBoxLayout();
    middle->addStretch(1);
    middle->addWidget(centre, 100);
    middle->addStretch(1);
    column->addLayout(middle);
    column->addStretch(2);
    // No control: the dialog itself takes the focus, so Esc reaches it and does nothing.
    setFocusPolicy(Qt::StrongFocus);
}

void SuiteImportExecutingStep::refresh(const SuiteImportFields& fields) {
    const auto& t = framework::AppTheme::tokens();
    setFraction(_overall, fields.doneOps, fields.totalOps);
    _overallText->setText(suiteOverallProgressText(fields.doneOps, fields.totalOps));
    // A handful of rows, each redrawn after a counter change; nothing here takes the focus.
    while (QLayoutItem* item = _rowColumn->takeAt(0)) {
        if (QLayout* row = item->layout()) {
            while (QLayoutItem* child = row->takeAt(0)) {
                delete child->widget();
                delete child;
            }
        }
        delete item;
    }
    for (const KindRow& kind : kKindRows) {
        const SuiteKindProgress& progress = fields.*kind.progress;
        if (progress.total <= 0) continue;
        const bool failed = progress.failed > 0;
        QHBoxLayout* row = labelled(QString::fromUtf16(kind.label), _rows);
        auto* bar = new QProgressBar(_rows);
        styleBar(bar, failed ? t.scheme.error : t.scheme.primary, 4);
        setFraction(bar, progress.done, progress.total);
        row->addWidget(bar, 1);
        QLabel* status =
            suiteLabel(suiteProgressStatus(progress), _rows, failed ? t.scheme.error : QColor());
        status->setObjectName(QStringLiteral("suiteKindStatus"));
        status->setFixedWidth(70);
        status->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(status);
        _rowColumn->addLayout(row);
    }
}

SuiteImportResultStep::SuiteImportResultStep(SuiteStepActions actions, QWidget* parent)
    : SuiteImportStep(parent), _actions(std::move(actions)) {
    setObjectName(QStringLiteral("suiteResultStep"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
}

void SuiteImportResultStep::refresh(const SuiteImportFields& fields) {
    const auto& t = framework::AppTheme::tokens();
    delete _body;
    _body = new QWidget(this);
    layout()->addWidget(_body);
    const bool failed = fields.failedOps > 0;
    auto* column = new QVBoxLayout(_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* header = new QHBoxLayout();
    header->addWidget(suiteLabel(failed ? QStringLiteral("⚠") : QStringLiteral("✔"), _body,
                                 failed ? t.scheme.error : t.kit.green));
    QLabel* title = suiteLabel(
        failed ? QStringLiteral("套件导入完成（部分失败）") : QStringLiteral("套件导入完成"),
        _body);
    title->setObjectName(QStringLiteral("suiteTitle"));
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.2);
    big.setWeight(QFont::DemiBold);
    title->setFont(big);
    header->addWidget(title, 1);
    column->addLayout(header);
    auto* bar = new QProgressBar(_body);
    styleBar(bar, failed ? t.scheme.error : t.scheme.primary, 8);
    setFraction(bar, 1, 1);
    column->addWidget(bar);

    for (const KindRow& kind : kKindRows) {
        const SuiteKindProgress& progress = fields.*kind.progress;
        if (progress.total <= 0) continue;
        const bool kindFailed = progress.failed > 0;
        const QColor colour = kindFailed ? t.scheme.error : t.kit.green;
        auto* row = new QHBoxLayout();
        row->addWidget(
            suiteLabel(kindFailed ? QStringLiteral("⚠") : QStringLiteral("✔"), _body, colour));
        QLabel* label = suiteLabel(QString::fromUtf16(kind.label), _body);
        label->setFixedWidth(90);
        row->addWidget(label);
        const int succeeded = progress.done - progress.failed;
        QLabel* outcome = suiteLabel(
            kindFailed ? QStringLiteral("%1 成功 / %2 失败").arg(succeeded).arg(progress.failed)
                       : QStringLiteral("%1/%2 成功").arg(succeeded).arg(progress.total),
            _body, colour);
        outcome->setObjectName(QStringLiteral("suiteKindResult"));
        row->addWidget(outcome, 1);
        column->addLayout(row);
    }

    if (!fields.packageImportSummary.isEmpty()) {
        auto* panel = new QFrame(_body);
        panel->setObjectName(QStringLiteral("suiteSummaryPanel"));
        panel->setFrameShape(QFrame::StyledPanel);
        auto* inner = new QVBoxLayout(panel);
        inner->addWidget(suiteLabel(QStringLiteral("服务端实际写入结果："), panel));
        QLabel* summary = suiteLabel(fields.packageImportSummary, panel);
        summary->setObjectName(QStringLiteral("suitePackageSummary"));
        summary->setWordWrap(true);
        summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
        inner->addWidget(summary);
        column->addWidget(panel);
    }

    QLabel* totals = suiteLabel(QStringLiteral("共 %1 条操作，%2 条成功，%3 条失败。")
                                    .arg(fields.totalOps)
                                    .arg(fields.doneOps - fields.failedOps)
                                    .arg(fields.failedOps),
                                _body, failed ? t.scheme.error : QColor());
    totals->setObjectName(QStringLiteral("suiteTotals"));
    QFont bold = totals->font();
    bold.setWeight(QFont::Bold);
    totals->setFont(bold);
    column->addWidget(totals);
    if (!failed) {
        QLabel* note = suiteLabel(
            QStringLiteral("💡 下一步：前往「发布」Tab 创建新 Release 并发布，使配置生效。"), _body,
            t.scheme.onSurfaceVariant);
        note->setObjectName(QStringLiteral("suiteNextNote"));
        note->setWordWrap(true);
        column->addWidget(note);
    }
    column->addStretch(1);
    QPushButton* close =
        suiteButton(QStringLiteral("关闭"), QStringLiteral("suiteCloseResult"), _body, true);
    connect(close, &QPushButton::clicked, this, [this] { _actions.close(); });
    column->addLayout(suiteButtonRow({close}));
    close->setFocus();
}

}  // namespace velmora::suite_import

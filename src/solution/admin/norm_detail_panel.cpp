#include "solution/admin/norm_detail_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/platform/circular_spinner.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"
#include "solution/admin/norm_admin_formats.h"
#include "solution/ui/solution_controls.h"
#include "solution/ui/solution_labels.h"
#include "solution/ui/solution_palette.h"

namespace solution {

namespace {

QPushButton* detailButton(const QString& name, const QString& icon, const QString& text,
                          const char* kind, const QColor& iconColor,
                          const std::function<void()>& action, QWidget* parent) {
    auto* button = new QPushButton(framework::kitIcon(icon, iconColor, 18), text, parent);
    button->setObjectName(name);
    button->setProperty("kitButton", kind);
    button->setEnabled(bool(action));
    if (action) QObject::connect(button, &QPushButton::clicked, button, action);
    return button;
}

// "label：value" on a tint; tiles wrap in rows.
QWidget* valueTile(const QString& label, const QString& value, QWidget* parent) {
    const auto& tokens = framework::AppTheme::tokens();
    QWidget* tile = solutionBox(QStringLiteral("solution-norm-value"),
                                tokens.scheme.surfaceContainerLow, {}, 8, parent);
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(0);
    QLabel* name =
        solutionText(label + QStringLiteral("："), tile, 12, 400, tokens.scheme.onSurfaceVariant);
    name->setWordWrap(false);
    row->addWidget(name);
    QLabel* text = solutionText(value, tile, 13, 600);
    text->setWordWrap(false);
    text->setAccessibleName(label);
    row->addWidget(text);
    return tile;
}

QWidget* tileRow(const QList<std::pair<QString, QString>>& tiles, QWidget* parent) {
    auto* holder = new QWidget(parent);
    auto* flow = new framework::FlowLayout(8, 8, holder);
    flow->setRunAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (const auto& [label, value] : tiles) flow->addWidget(valueTile(label, value, holder));
    return holder;
}

QWidget* section(const QString& title, QWidget* content, QWidget* parent) {
    auto* holder = new QWidget(parent);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new SectionTitle(title, holder));
    content->setParent(holder);
    column->addWidget(content);
    return holder;
}

}  // namespace

NormDetailPanel::NormDetailPanel(NormDetailInputs inputs, QWidget* parent)
    : NormDrawerFrame(kWidth, parent), _inputs(std::move(inputs)) {
    setObjectName(QStringLiteral("solution-norm-detail"));
    auto* column = new QVBoxLayout(this);
    // The frame's own contents margin already keeps the layout off its shadow strip.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(buildBody(), 1);
    if (QWidget* footer = buildFooter()) column->addWidget(footer);
}

QWidget* NormDetailPanel::buildHeader() {
    const auto& tokens = framework::AppTheme::tokens();
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(20, 16, 12, 12);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(solutionText(QStringLiteral("常模详情"), header, 18, 700));
    QLabel* ids =
        solutionText(_inputs.record.normId + QStringLiteral(" / ") + _inputs.record.version, header,
                     12, 400, tokens.scheme.onSurfaceVariant);
    ids->setObjectName(QStringLiteral("solution-norm-detail-ids"));
    titles->addWidget(ids);
    row->addLayout(titles, 1);
    auto* close = new QToolButton(header);
    close->setObjectName(QStringLiteral("solution-norm-detail-close"));
    close->setIcon(framework::kitIcon(QStringLiteral("close"), tokens.scheme.onSurfaceVariant, 20));
    close->setToolTip(QStringLiteral("关闭详情"));
    close->setAccessibleName(QStringLiteral("关闭详情"));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, this, [action = _inputs.onClose] {
        if (action) action();
    });
    row->addWidget(close, 0, Qt::AlignTop);
    return header;
}

QWidget* NormDetailPanel::buildBody() {
    const SolutionPalette palette;
    if (_inputs.loading) {
        auto* holder = new QWidget(this);
        auto* column = new QVBoxLayout(holder);
        column->addWidget(new framework::CircularSpinner(32, palette.primary, holder), 0,
                          Qt::AlignCenter);
        return holder;
    }
    if (_inputs.error) {
        auto* failed =
            new ErrorState(*_inputs.error, _inputs.onRetry, this, ErrorState::Look::Alert);
        failed->setObjectName(QStringLiteral("solution-norm-detail-error"));
        return failed;
    }

    const NormAdminRecord& r = _inputs.record;
    QScrollArea* scroll =
        solutionVerticalScroll(QStringLiteral("solution-norm-detail-scroll"), this);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 4, 20, 16);
    column->setSpacing(16);

    const auto look = normformat::lifecycle(r.lifecycleStatus);
    QWidget* block =
        solutionBox(QStringLiteral("solution-norm-lifecycle"), solutionTint(look.color, 0.08),
                    solutionTint(look.color, 0.3), 10, body);
    auto* blockRow = new QHBoxLayout(block);
    blockRow->setContentsMargins(12, 10, 12, 10);
    blockRow->addWidget(solutionText(QStringLiteral("生命周期："), block, 13));
    blockRow->addWidget(new StatusPill(look.label, look.color, false, block));
    blockRow->addStretch(1);
    column->addWidget(block);
    if (_inputs.mutationError) {
        QLabel* failure = solutionText(*_inputs.mutationError, body, 13, 400, palette.danger);
        failure->setObjectName(QStringLiteral("solution-norm-mutation-error"));
        column->addWidget(failure);
    }

    using normformat::display;
    column->addWidget(section(QStringLiteral("适用范围"),
                              tileRow({{QStringLiteral("年龄段"), display(r.ageBand)},
                                       {QStringLiteral("年级"), display(r.grade)},
                                       {QStringLiteral("性别"), labels::sex(r.sex)},
                                       {QStringLiteral("场景"), labels::scene(r.scene)}},
                                      body),
                              body));
    column->addWidget(
        section(QStringLiteral("统计参数"),
                tileRow({{QStringLiteral("样本量"), display(r.sampleSize)},
                         {QStringLiteral("均值"), display(r.mean)},
                         {QStringLiteral("标准差"), display(r.standardDeviation)},
                         {QStringLiteral("风险方向"), labels::riskDirection(r.riskDirection)}},
                        body),
                body));
    auto* chips = new QWidget(body);
    chips->setObjectName(QStringLiteral("solution-norm-cutoffs"));
    auto* chipFlow = new framework::FlowLayout(6, 6, chips);
    chipFlow->setRunAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (r.percentileCutoffs.isEmpty()) {
        chipFlow->addWidget(solutionText(QStringLiteral("—"), chips, 13));
    } else {
        for (const auto& [label, value] : r.percentileCutoffs) {
            QWidget* chip = solutionBox(QStringLiteral("solution-norm-cutoff"),
                                        solutionTint(palette.primary, 0.08), {}, 12, chips);
            auto* chipRow = new QHBoxLayout(chip);
            chipRow->setContentsMargins(10, 4, 10, 4);
            QLabel* text = solutionText(label + QStringLiteral(": ") + normformat::real(value),
                                        chip, 12, 500, palette.primary);
            text->setWordWrap(false);
            chipRow->addWidget(text);
            chipFlow->addWidget(chip);
        }
    }
    column->addWidget(section(QStringLiteral("百分位"), chips, body));
    column->addWidget(section(QStringLiteral("生效期"),
                              tileRow({{QStringLiteral("生效时间"), normformat::date(r.validFrom)},
                                       {QStringLiteral("失效时间"), normformat::date(r.validTo)}},
                                      body),
                              body));
    column->addWidget(section(QStringLiteral("来源说明"),
                              solutionText(display(r.sourceDescription), body, 13), body));
    column->addWidget(
        section(QStringLiteral("变更说明"), solutionText(display(r.changeNote), body, 13), body));
    column->addStretch(1);
    scroll->setWidget(body);
    return scroll;
}

QWidget* NormDetailPanel::buildFooter() {
    if (_inputs.loading || _inputs.error) return nullptr;
    const auto& tokens = framework::AppTheme::tokens();
    const NormLifecycleStatus status = _inputs.record.lifecycleStatus;
    QList<QPushButton*> buttons;
    auto* footer = new QWidget(this);
    if (status == NormLifecycleStatus::draft && _inputs.canEdit) {
        buttons << detailButton(QStringLiteral("solution-norm-edit"), QStringLiteral("edit"),
                                QStringLiteral("编辑草稿"), "text", SolutionPalette{}.primary,
                                _inputs.onEdit, footer);
    }
    if (status == NormLifecycleStatus::draft && _inputs.canPublish) {
        buttons << detailButton(QStringLiteral("solution-norm-publish"),
                                QStringLiteral("rocket_launch"), QStringLiteral("发布"), "elevated",
                                tokens.scheme.onPrimary, _inputs.onPublish, footer);
    }
    if (status == NormLifecycleStatus::published && _inputs.canPublish) {
        QPushButton* disable = detailButton(
            QStringLiteral("solution-norm-disable"), QStringLiteral("block"),
            QStringLiteral("停用"), "elevated", tokens.scheme.onError, _inputs.onDisable, footer);
        disable->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; }")
                                   .arg(tokens.scheme.error.name(), tokens.scheme.onError.name()));
        buttons << disable;
    }
    if (buttons.isEmpty()) {
        delete footer;
        return nullptr;
    }
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(20, 12, 20, 16);
    row->setSpacing(8);
    row->addStretch(1);
    for (QPushButton* button : buttons) row->addWidget(button);
    return footer;
}

}  // namespace solution

#include "solution/screens/solution_quality_action.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/theme/app_theme.h"
#include "solution/host/solution_host.h"
#include "solution/screens/solution_quality_detail.h"
#include "solution/ui/solution_controls.h"
#include "solution/ui/solution_palette.h"

namespace solution {

namespace {

QLabel* actionIcon(const QString& name, const QColor& color, int size, QWidget* parent) {
    auto* icon = new QLabel(parent);
    icon->setPixmap(framework::kitIconPixmap(name, color, size));
    icon->setFixedSize(size, size);
    return icon;
}

QWidget* actionTitle(const SolutionPalette& palette) {
    auto* title = new QWidget;
    auto* row = new QHBoxLayout(title);
    row->setContentsMargins(8, 8, 8, 0);
    row->setSpacing(8);
    row->addWidget(actionIcon(QStringLiteral("gavel"), palette.primary, 22, title));
    auto* text = new QLabel(QStringLiteral("处理质控"), title);
    text->setProperty("kitRole", "dialogTitle");
    QFont large = text->font();
    large.setPixelSize(20);
    text->setFont(large);
    row->addWidget(text, 1);
    return title;
}

}  // namespace

QualityActionDialog::QualityActionDialog(const SolutionHost& host, QualityAssessment assessment,
                                         QualityQuery query, QWidget* parent)
    : framework::CommonAlertDialog(new SolutionPaletteScope(host.theme.palette), {},
                                   actionTitle(host.theme.palette), parent),
      _assessment(std::move(assessment)),
      _query(std::move(query)) {
    setObjectName(QStringLiteral("solution-quality-action-dialog"));
    setWindowTitle(QStringLiteral("处理质控"));
    const framework::ThemeTokens& tokens = host.theme.themeData;
    const SolutionPalette& palette = host.theme.palette;
    QWidget* scope = this->content();
    scope->setMinimumWidth(440);
    auto* outer = new QVBoxLayout(scope);
    outer->setContentsMargins(8, 0, 8, 8);
    outer->setSpacing(12);

    QScrollArea* scroll = solutionVerticalScroll(QStringLiteral("solution-quality-action"), scope);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(solutionText(QStringLiteral("质控记录：#") + _assessment.qualityId, body, 12,
                                   400, tokens.scheme.onSurfaceVariant));
    column->addWidget(
        solutionText(_assessment.issues.isEmpty()
                         ? QStringLiteral("当前状态：") +
                               qualityStatusLook(SolutionPalette{}, _assessment.status).label
                         : QStringLiteral("主要问题：") + _assessment.issues.first().message,
                     body, 14));
    auto* label = solutionText(QStringLiteral("处理原因（必填）"), body, 12, 400,
                               tokens.scheme.onSurfaceVariant);
    column->addWidget(label);
    _reason = new QPlainTextEdit(body);
    _reason->setObjectName(QStringLiteral("solution-quality-action-reason"));
    _reason->setAccessibleName(QStringLiteral("处理原因（必填）"));
    _reason->setPlaceholderText(QStringLiteral("处理原因（必填）"));
    _reason->setTabChangesFocus(true);
    const int line = _reason->fontMetrics().lineSpacing();
    _reason->setFixedHeight(line * 3 + 2 * int(_reason->document()->documentMargin()) + 6);
    label->setBuddy(_reason);
    connect(_reason, &QPlainTextEdit::textChanged, this, [this] {
        if (!_error) return;
        _error.reset();
        redraw();
    });
    column->addWidget(_reason);
    _errorLine = solutionText(QString(), body, 12, 400, palette.danger);
    _errorLine->setObjectName(QStringLiteral("solution-quality-action-error"));
    column->addWidget(_errorLine);
    _progress = new InlineLoading(body);
    column->addWidget(_progress);
    scroll->setWidget(body);
    outer->addWidget(scroll);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("取消"), scope);
    cancel->setObjectName(QStringLiteral("solution-quality-action-cancel"));
    cancel->setFlat(true);
    connect(cancel, &QPushButton::clicked, this, [this] { pop(); });
    auto* ignore = new QPushButton(QStringLiteral("忽略并说明"), scope);
    ignore->setObjectName(QStringLiteral("solution-quality-action-ignore"));
    connect(ignore, &QPushButton::clicked, this,
            [this] { submit(QualityHandling::ignoreWithExplanation); });
    auto* accept = new QPushButton(QStringLiteral("接受补测建议"), scope);
    accept->setObjectName(QStringLiteral("solution-quality-action-accept"));
    accept->setDefault(true);
    connect(accept, &QPushButton::clicked, this, [this] { submit(QualityHandling::acceptRetest); });
    _buttons = {cancel, ignore, accept};
    for (QPushButton* button : _buttons) actions->addWidget(button);
    outer->addLayout(actions);

    setDismissible(true);
    setBarrierDismissible(true);
    _reason->setFocus(Qt::OtherFocusReason);
    redraw();
}

bool QualityActionDialog::reasonValid() const {
    return !_reason->toPlainText().trimmed().isEmpty();
}

void QualityActionDialog::submit(QualityHandling) {
    if (_submitting) return;
    if (!reasonValid()) {
        _error = QStringLiteral("请填写处理原因");
        redraw();
        return;
    }
    _submitting = true;
    _error.reset();
    redraw();
    // Without a project and group nothing could be recorded; with them, no operation of the
    // backend records a handling. Either way the attempt fails once the submitting state shows.
    QTimer::singleShot(0, this, [this] { fail(); });
}

void QualityActionDialog::fail() {
    _submitting = false;
    _error = QStringLiteral("质控处理失败，可重试");
    redraw();
}

void QualityActionDialog::redraw() {
    _reason->setEnabled(!_submitting);
    for (QPushButton* button : _buttons) button->setEnabled(!_submitting);
    _errorLine->setText(_error.value_or(QString()));
    _errorLine->setVisible(_error.has_value());
    _progress->setVisible(_submitting);
    if (!_submitting && _reason->isVisible() && !_reason->hasFocus())
        _reason->setFocus(Qt::OtherFocusReason);
}

QCoro::Task<std::optional<QualityActionResult>> showQualityActionDialog(
    QualityAssessment assessment, QWidget* context, std::shared_ptr<const SolutionHost> host,
    QualityQuery query) {
    QPointer<QualityActionDialog> dialog = new QualityActionDialog(
        *host, std::move(assessment), std::move(query), context ? context->window() : nullptr);
    dialog->setModal(true);
    auto result = std::make_shared<std::optional<QualityActionResult>>();
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, result] {
        const QVariant value = dialog->popResult();
        if (value.canConvert<QualityActionResult>()) *result = value.value<QualityActionResult>();
    });
    framework::endWith(context, dialog, [dialog] { dialog->pop(); });
    dialog->open();
    if (co_await framework::signalOrGone(dialog.data(), &QDialog::finished)) dialog->deleteLater();
    co_return *result;
}

QWidget* qualityActionSection(std::function<void()> open, QWidget* parent) {
    const framework::ThemeTokens& tokens = framework::AppTheme::tokens();
    const SolutionPalette& palette = SolutionPaletteScope::of(parent);
    auto* section = new QWidget(parent);
    section->setObjectName(QStringLiteral("solution-quality-action-section"));
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new SectionTitle(QStringLiteral("处理质控"), section));
    QWidget* panel = solutionBox(QStringLiteral("solution-quality-action-panel"), tokens.cardColor,
                                 tokens.scheme.outlineVariant, 12, section);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(10);
    row->addWidget(actionIcon(QStringLiteral("task_alt"), palette.primary, 20, panel), 0,
                   Qt::AlignTop);
    row->addWidget(
        solutionText(
            QStringLiteral(
                "对该质控记录进行处理（接受补测建议或忽略并说明），处理需填写原因并记录审计。"),
            panel, 13),
        1);
    auto* button =
        new QPushButton(framework::kitIcon(QStringLiteral("gavel"), tokens.scheme.onPrimary, 18),
                        QStringLiteral("处理质控"), panel);
    button->setObjectName(QStringLiteral("solution-quality-handle"));
    QObject::connect(button, &QPushButton::clicked, panel, std::move(open));
    row->addWidget(button, 0, Qt::AlignVCenter);
    column->addWidget(panel);
    return section;
}

}  // namespace solution

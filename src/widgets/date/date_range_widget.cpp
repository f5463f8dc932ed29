#include "widgets/date/date_range_widget.h"

#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QPushButton>
#include <QToolButton>

#include "framework/config/application.h"
#include "framework/platform/kit_icon.h"
#include "widgets/date/date_range_controller.h"
#include "widgets/date/picker/date_range_field.h"
#include "widgets/date/picker/date_range_picker_widget.h"

Q_LOGGING_CATEGORY(lcDateRange, "widgets.date.range")

namespace widgets {

namespace {

QToolButton* arrow(const QString& icon, const QString& name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setIcon(framework::kitIcon(icon, Qt::black, 25));
    button->setIconSize(QSize(25, 25));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setAccessibleName(name);
    return button;
}

}  // namespace

CustomDateRangePickerDialogFooter::CustomDateRangePickerDialogFooter(
    QString cancelText, QString confirmText, std::function<void()> onConfirm,
    std::function<void()> onCancel, QWidget* parent)
    : QWidget(parent) {
    const auto [cancel, confirm] = addFooterButtons(this, cancelText, confirmText);
    connect(cancel, &QPushButton::clicked, this, [this, onCancel] {
        if (onCancel) onCancel();
        closeDateRangePopup(this, std::nullopt);
    });
    connect(confirm, &QPushButton::clicked, this, [this, onConfirm] {
        if (onConfirm) onConfirm();
        closeDateRangePopup(this, std::nullopt);
    });
}

DateRangeWidget::DateRangeWidget(DateRangeController* controller, int maxDays, QWidget* parent)
    : QWidget(parent),
      _controller(controller),
      _maxDays(maxDays),
      _shownRange(controller->dateRange()),
      _pendingRange(controller->dateRange()),
      _back(arrow(QStringLiteral("arrow_left"), QStringLiteral("上一段"), this)),
      _field(new DateRangeField({.pickerBuilder =
                                     [this](QWidget* context, RangeCallback onChanged) {
                                         return datePickerBuilder(context, onChanged);
                                     },
                                 .hintText = QStringLiteral("请选择日期范围"),
                                 .dateFormat = QStringLiteral("yyyy年MM月dd日"),
                                 .selectedDateRange = _shownRange,
                                 .onDateSelected = [](const std::optional<DateRange>&) {},
                                 .openPicker =
                                     [this](QWidget* context, PickerBuilder builder) {
                                         return showDateRangePickerDialogOnWidget(
                                             context, std::move(builder));
                                     }},
                                this)),
      _forward(arrow(QStringLiteral("arrow_right"), QStringLiteral("下一段"), this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSizeConstraint(QLayout::SetFixedSize);
    _field->setFixedWidth(320);
    row->addWidget(_back);
    row->addWidget(_field);
    row->addWidget(_forward);
    connect(_back, &QToolButton::clicked, this, [this] {
        if (_controller) _controller->changeDateRange(false);
    });
    connect(_forward, &QToolButton::clicked, this, [this] {
        if (_controller) _controller->changeDateRange(true);
    });
    connect(controller, &DateRangeController::changed, this, &DateRangeWidget::changeData);
}

void DateRangeWidget::changeData() {
    if (!_controller) return;
    _shownRange = _controller->dateRange();
    _pendingRange = _controller->dateRange();
    _field->setSelectedDateRange(_shownRange);
}

QWidget* DateRangeWidget::datePickerBuilder(QWidget* context, const RangeCallback&) {
    QPointer<DateRangeWidget> self(this);
    return new DateRangePickerWidget(
        {.onRangeChanged =
             [self](const std::optional<DateRange>& range) {
                 if (self && range) self->_pendingRange = range;
             },
         .quickRanges = {},
         .initialRange = _controller ? _controller->dateRange() : _shownRange,
         .maxRangeDays = _maxDays,
         .minRangeDays = 3},
        context);
}

QCoro::Task<std::optional<DateRange>> DateRangeWidget::showDateRangePickerDialogOnWidget(
    QWidget* widgetContext, PickerBuilder pickerBuilder, QWidget* dialogContext,
    QColor barrierColor) {
    const QPoint at = widgetContext->mapToGlobal(QPoint(0, 0)) + QPoint(-60, 60);
    QPointer<DateRangeWidget> self(this);
    FooterBuilder footer = [self](const std::optional<DateRange>&) -> QWidget* {
        return new CustomDateRangePickerDialogFooter(
            QStringLiteral("取消"), QStringLiteral("确认"),
            [self] {
                if (self) self->confirm();
            },
            [self] {
                if (self) self->cancel();
            });
    };
    QCoro::Task<std::optional<DateRange>> showing =
        showDateRangePickerDialog(dialogContext ? dialogContext : widgetContext,
                                  std::move(pickerBuilder), std::move(footer), barrierColor, at);
    co_return co_await std::move(showing);
}

void DateRangeWidget::confirm() {
    qCDebug(lcDateRange).noquote()
        << QStringLiteral("日期变化: ") +
               (_pendingRange ? _pendingRange->toString() : QStringLiteral("null"));
    if (!_pendingRange) {
        framework::Application::toast(QStringLiteral("请选择日期范围"));
        return;
    }
    if (_controller) _controller->setDate(_pendingRange->start(), _pendingRange->end());
}

void DateRangeWidget::cancel() { _pendingRange = _shownRange; }

}  // namespace widgets

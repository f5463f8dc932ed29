#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "widgets/date/picker/date_range_picker_dialog.h"

class QToolButton;

namespace widgets {

class DateRangeController;
class DateRangeField;

// The selector's footer: `cancelText` runs onCancel then closes the popup, `confirmText` runs
// onConfirm then closes it, both without a range.
class CustomDateRangePickerDialogFooter : public QWidget {
    Q_OBJECT
public:
    CustomDateRangePickerDialogFooter(QString cancelText, QString confirmText,
                                      std::function<void()> onConfirm,
                                      std::function<void()> onCancel, QWidget* parent = nullptr);
};

// A back arrow, a 320 wide field with the controller's span and a forward arrow. The arrows
// shift the controller's span; the field opens the range popup 60 left of and 60 below its
// top-left corner, where "确认" applies the last pick (or the shown span again) through
// setDate and "取消" drops it. Follows the controller's changes while it lives; the controller
// must outlive it. UI thread only.
class DateRangeWidget : public QWidget {
    Q_OBJECT
public:
    DateRangeWidget(DateRangeController* controller, int maxDays, QWidget* parent = nullptr);

    DateRangeController* controller() const { return _controller; }
    const DateRange& shownRange() const { return _shownRange; }
    const std::optional<DateRange>& pendingRange() const { return _pendingRange; }
    DateRangeField* field() const { return _field; }
    QToolButton* backButton() const { return _back; }
    QToolButton* forwardButton() const { return _forward; }

    QWidget* datePickerBuilder(QWidget* context, const RangeCallback& onChanged);
    QCoro::Task<std::optional<DateRange>> showDateRangePickerDialogOnWidget(
        QWidget* widgetContext, PickerBuilder pickerBuilder, QWidget* dialogContext = nullptr,
        QColor barrierColor = Qt::transparent);

private:
    void changeData();
    void confirm();
    void cancel();

    QPointer<DateRangeController> _controller;
    int _maxDays;
    DateRange _shownRange;
    std::optional<DateRange> _pendingRange;
    QToolButton* _back;
    DateRangeField* _field;
    QToolButton* _forward;
};

}  // namespace widgets

#pragma once

#include <QCoroTask>
#include <QWidget>
#include <functional>
#include <optional>

#include "widgets/date/picker/date_range_picker_dialog.h"

namespace widgets {

using OpenPicker =
    std::function<QCoro::Task<std::optional<DateRange>>(QWidget* widgetContext, PickerBuilder)>;

struct DateRangeFieldConfig {
    PickerBuilder pickerBuilder;
    QString hintText;
    QString dateFormat = QStringLiteral("yyyy年MM月dd日");
    std::optional<DateRange> selectedDateRange;
    RangeCallback onDateSelected;
    OpenPicker openPicker;
};

// An input-like field showing a range ("2026年12月08日 - 2026年12月15日", "/ - /" without one,
// when the hint shows instead) above an underline. A click, Enter or Space opens the picker
// through `openPicker` and hands its result, none included, to `onDateSelected`.
class DateRangeField : public QWidget {
    Q_OBJECT
public:
    explicit DateRangeField(DateRangeFieldConfig config, QWidget* parent = nullptr);

    void setSelectedDateRange(std::optional<DateRange> range);
    QString text() const;
    // The decoration counts as empty (the hint shows) while no range is set.
    bool isEmpty() const { return !_config.selectedDateRange.has_value(); }
    // The tap action.
    QCoro::Task<> generateOnTap();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void tap();

    DateRangeFieldConfig _config;
};

}  // namespace widgets

#pragma once

#include <QList>
#include <QWidget>
#include <memory>

#include "widgets/date/picker/calendar_widget_controller.h"
#include "widgets/date/picker/range_picker_controller.h"

class QLabel;
class QToolButton;

namespace widgets {

class EnrichedMonthWrapWidget;
class QuickSelectorWidget;

// The month header: previous button, the two months' titles ("yyyy年MM月") and next button.
class MonthSelectorAndDoubleIndicator : public QWidget {
    Q_OBJECT
public:
    explicit MonthSelectorAndDoubleIndicator(QWidget* parent = nullptr);
    void setMonths(const QDateTime& current, const QDateTime& next);
    QString currentTitle() const;
    QString nextTitle() const;
    QToolButton* previousButton() const { return _previous; }
    QToolButton* nextButton() const { return _next; }

Q_SIGNALS:
    void previousClicked();
    void nextClicked();

private:
    QToolButton* _previous;
    QLabel* _currentTitle;
    QLabel* _nextTitle;
    QToolButton* _next;
};

struct DateRangePickerConfig {
    RangeCallback onRangeChanged;
    QList<QuickDateRange> quickRanges;
    DateRange initialRange;
    int maxRangeDays = 365;
    int minRangeDays = 1;
};

// The two-month range calendar, 340 high: the header over the month of currentMonth and the
// next one, optionally after a 200 wide list of quick ranges. Its controllers are made once
// from the first configuration; setQuickRanges is the only later change it takes.
class DateRangePickerWidget : public QWidget {
    Q_OBJECT
public:
    explicit DateRangePickerWidget(DateRangePickerConfig config, QWidget* parent = nullptr);
    ~DateRangePickerWidget() override;

    RangePickerController* controller() const { return _controller.get(); }
    CalendarWidgetController* calendarController() const { return _calendarController; }
    MonthSelectorAndDoubleIndicator* header() const { return _header; }
    EnrichedMonthWrapWidget* currentMonthView() const { return _currentMonth; }
    EnrichedMonthWrapWidget* nextMonthView() const { return _nextMonth; }
    QuickSelectorWidget* quickSelector() const { return _quick; }
    void setQuickRanges(QList<QuickDateRange> ranges);

private:
    void refresh();

    std::unique_ptr<RangePickerController> _controller;
    CalendarWidgetController* _calendarController;
    // Made in reading order, which Tab follows: the quick list, the header, the two months.
    QWidget* _quickPanel;
    QuickSelectorWidget* _quick;
    MonthSelectorAndDoubleIndicator* _header;
    EnrichedMonthWrapWidget* _currentMonth;
    EnrichedMonthWrapWidget* _nextMonth;
};

}  // namespace widgets

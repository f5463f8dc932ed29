#pragma once

#include <QCoroTask>
#include <QDate>
#include <optional>
#include <utility>

#include "framework/platform/modal_layer_dialog.h"

class QCalendarWidget;
class QPushButton;

namespace framework {

// Modal date pickers over a month calendar limited to [first, last], drawn light with the main
// colour as primary. They open with open() (never exec()) over the window of `context`; the
// returned task completes when the dialog finishes: the chosen value, or none when it was
// cancelled or dismissed. Over a shown window pick() opens a layer of that window, which Escape
// or a press beside it dismisses. UI thread.
class DatePickerDialog : public ModalLayerDialog {
    Q_OBJECT
public:
    DatePickerDialog(QDate initial, QDate first, QDate last, QWidget* parent = nullptr);
    QCalendarWidget* calendar() const { return _calendar; }
    QPushButton* confirmButton() const { return _confirm; }
    QPushButton* cancelButton() const { return _cancel; }
    QDate selectedDate() const;

    static QCoro::Task<std::optional<QDate>> pick(QWidget* context, QDate initial, QDate first,
                                                  QDate last);

protected:
    void pressedOutside() override { reject(); }

private:
    QCalendarWidget* _calendar;
    QPushButton* _confirm;
    QPushButton* _cancel;
};

// A modal calendar range picker (not the popup range picker of widgets/date). The range is
// chosen by two taps: the first sets the start, the second the end (taps in reverse order are
// swapped); a third tap starts a new range. From the keyboard, the arrows move to a day and
// Enter, Return or Space taps it. Confirm needs both ends.
class CalendarRangePickerDialog : public ModalLayerDialog {
    Q_OBJECT
public:
    using Range = std::pair<QDate, QDate>;
    CalendarRangePickerDialog(std::optional<Range> initial, QDate first, QDate last,
                              QWidget* parent = nullptr);
    QCalendarWidget* calendar() const { return _calendar; }
    QPushButton* confirmButton() const { return _confirm; }
    QPushButton* cancelButton() const { return _cancel; }
    std::optional<Range> range() const;
    // What a tap on a day does.
    void tapDate(QDate date);

    static QCoro::Task<std::optional<Range>> pick(QWidget* context, std::optional<Range> initial,
                                                  QDate first, QDate last);

protected:
    void pressedOutside() override { reject(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showRange();

    QCalendarWidget* _calendar;
    QPushButton* _confirm;
    QPushButton* _cancel;
    QDate _start;
    QDate _end;
    std::optional<Range> _shown;
};

}  // namespace framework

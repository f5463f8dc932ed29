#pragma once

#include <QDate>
#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

#include "framework/platform/calendar_view.h"

class QLabel;
class QScrollArea;
class QToolButton;

namespace framework {

// One month as day columns side by side (Monday-first weekday names above the day numbers),
// each day's appointments as boxes under it, drawn by the box painter. A header holds the
// month title, the arrows to the neighbouring months (stopping at the first and last dates)
// and, when asked for, a today button and a date-picker button. In `wholeMonth` every day fits
// the width; in `sevenDays` a column is a seventh of the width and the month scrolls sideways.
// viewChanged reports the first shown date on the first show and on every month change; a tap
// on a box reports its appointment's index, a tap elsewhere in a column its date. UI thread.
class TimelineMonthView : public QWidget {
    Q_OBJECT
public:
    enum class Fit { wholeMonth, sevenDays };
    // Paints appointment `index` inside `box`.
    using BoxPainter = std::function<void(QPainter&, const QRect& box, int index)>;

    static constexpr int kHeaderHeight = 40;
    static constexpr int kDayHeaderHeight = 40;
    static constexpr int kBoxHeight = 18;
    static constexpr int kBoxGap = 2;

    explicit TimelineMonthView(Fit fit, QWidget* parent = nullptr);

    void setAppointments(QList<CalendarAppointment> appointments);
    const QList<CalendarAppointment>& appointments() const { return _appointments; }
    // Without one, a box is filled in its appointment's colour.
    void setBoxPainter(BoxPainter painter);
    void setFirstDate(std::optional<QDate> first);
    void setLastDate(std::optional<QDate> last);
    void setTodayButtonVisible(bool visible);
    void setDatePickerButtonVisible(bool visible);

    // The first day of the month shown.
    QDate month() const { return _month; }
    // Shows the month of `date`, held within the first and last dates.
    void showMonth(QDate date);
    bool canGoBack() const;
    bool canGoForward() const;
    void previous();
    void next();

    QToolButton* previousButton() const { return _previous; }
    QToolButton* nextButton() const { return _next; }
    QToolButton* todayButton() const { return _today; }
    QToolButton* pickerButton() const { return _picker; }
    QLabel* title() const { return _title; }
    // The painted month, in the sideways scroll area.
    QWidget* canvas() const { return _canvas; }
    int columnWidth() const;
    // The short weekday name above a day's number, in the default locale ("周一", "Mon").
    static QString weekdayName(QDate date);
    // In canvas coordinates; empty for an appointment outside the month.
    QRect boxRect(int index) const;
    QRect columnRect(QDate date) const;

Q_SIGNALS:
    void viewChanged(QDate firstDate);
    void selectionChanged(QDate date);
    void appointmentTapped(int index);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TimelineMonthCanvas;
    void relayout();
    void refreshHeader();
    void tapAt(const QPoint& point);
    // Paints only what meets `dirty`, so a scrolled week costs a week.
    void paintCanvas(QPainter& painter, const QRect& dirty);

    Fit _fit;
    QDate _month;
    std::optional<QDate> _first;
    std::optional<QDate> _last;
    QList<CalendarAppointment> _appointments;
    BoxPainter _boxPainter;
    QDate _selected;
    bool _shown = false;
    QToolButton* _previous;
    QLabel* _title;
    QToolButton* _next;
    QToolButton* _today;
    QToolButton* _picker;
    QScrollArea* _scroll;
    QWidget* _canvas;
};

}  // namespace framework

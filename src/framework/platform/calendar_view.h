#pragma once

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QWidget>

namespace framework {

// One entry of a calendar; `key` is the caller's index of it.
struct CalendarAppointment {
    QDateTime start;
    QDateTime end;
    QString subject;
    QColor color;
    bool allDay = false;
    int key = -1;
};

// The view and display date of a CalendarView; views follow it.
class CalendarController : public QObject {
    Q_OBJECT
public:
    enum class View { month, week };
    explicit CalendarController(QObject* parent = nullptr);
    View view() const { return _view; }
    void setView(View view);
    QDate displayDate() const { return _displayDate; }
    void setDisplayDate(QDate date);

Q_SIGNALS:
    void changed();

private:
    View _view = View::month;
    QDate _displayDate;
};

// A painted calendar: a header (month and year at the left, arrows to the previous and next
// month or week), abbreviated day names, and either a month of six weeks (neighbouring months'
// days included, at most three appointment bars per day, the selected day framed in the main
// colour, today filled) above a 120-high agenda of the selected day, or one week with every
// appointment of each day as a bar. A tap on a day selects it and reports its appointments; a
// tap on an agenda row reports that appointment. Weeks start on Monday. UI thread.
class CalendarView : public QWidget {
    Q_OBJECT
public:
    explicit CalendarView(CalendarController* controller, QWidget* parent = nullptr);
    void setAppointments(QList<CalendarAppointment> appointments);
    const QList<CalendarAppointment>& appointments() const { return _appointments; }
    QList<CalendarAppointment> appointmentsOn(QDate date) const;
    QDate selectedDate() const { return _selected; }
    CalendarController* controller() const { return _controller; }
    // The first day shown (a Monday) and the number of days shown.
    QDate firstShownDate() const;
    int shownDays() const;
    // Where a day's cell is drawn; empty when the day is not shown.
    QRect dayRect(QDate date) const;
    static constexpr int kAgendaHeight = 120;

Q_SIGNALS:
    void tapped(QList<framework::CalendarAppointment> appointments);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QRect gridRect() const;
    QRect agendaRect() const;
    void step(int direction);

    CalendarController* _controller;
    QList<CalendarAppointment> _appointments;
    QDate _selected;
};

}  // namespace framework

#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>

#include "framework/platform/calendar_view.h"
#include "models/messages/question_messages.h"

namespace chat {

// One calendar entry.
struct Meeting {
    QString eventName;
    QDateTime from;
    QDateTime to;
    QColor background;
    bool isAllDay = false;
};

// The calendar view's entries over a list of meetings: per index the subject and the colour.
class MeetingDataSource {
public:
    explicit MeetingDataSource(QList<Meeting> meetings) : _meetings(std::move(meetings)) {}

    int count() const { return int(_meetings.size()); }
    // Throw std::out_of_range for an index without a meeting.
    QString subject(int index) const;
    QColor color(int index) const;
    QList<framework::CalendarAppointment> appointments() const;

private:
    QList<Meeting> _meetings;
};

// A month calendar (type 143) of six weeks with at most three entries a day and an agenda. It
// reads nothing of the message: it shows the one entry "Conference", 09:00 to 11:00 today, green.
class CalendarCard : public QWidget {
    Q_OBJECT
public:
    explicit CalendarCard(models::CalendarMessage message, QWidget* parent = nullptr);

    framework::CalendarView* calendar() const { return _calendar; }
    static QList<Meeting> meetings();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    framework::CalendarView* _calendar = nullptr;
};

}  // namespace chat

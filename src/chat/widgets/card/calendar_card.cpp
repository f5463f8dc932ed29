#include "chat/widgets/card/calendar_card.h"

#include <QVBoxLayout>
#include <stdexcept>

#include "framework/core/clock.h"

namespace chat {

namespace {

const Meeting& meetingAt(const QList<Meeting>& meetings, int index) {
    if (index < 0 || index >= meetings.size()) throw std::out_of_range("no meeting at this index");
    return meetings[index];
}

}  // namespace

QString MeetingDataSource::subject(int index) const {
    return meetingAt(_meetings, index).eventName;
}

QColor MeetingDataSource::color(int index) const { return meetingAt(_meetings, index).background; }

QList<framework::CalendarAppointment> MeetingDataSource::appointments() const {
    QList<framework::CalendarAppointment> out;
    for (int i = 0; i < count(); ++i) {
        const Meeting& m = _meetings[i];
        out.append({m.from, m.to, subject(i), color(i), m.isAllDay, i});
    }
    return out;
}

QList<Meeting> CalendarCard::meetings() {
    const QDateTime start(framework::Clock::now().date(), QTime(9, 0));
    return {Meeting{QStringLiteral("Conference"), start, start.addSecs(7200),
                    QColor(0x4C, 0xAF, 0x50), false}};
}

CalendarCard::CalendarCard(models::CalendarMessage, QWidget* parent) : QWidget(parent) {
    auto* controller = new framework::CalendarController(this);
    controller->setView(framework::CalendarController::View::month);
    controller->setDisplayDate(framework::Clock::now().date());
    _calendar = new framework::CalendarView(controller);
    _calendar->setAppointments(MeetingDataSource(meetings()).appointments());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(_calendar);
}

void CalendarCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    _calendar->setMinimumHeight(std::max(360, window()->height() - 100));
}

}  // namespace chat

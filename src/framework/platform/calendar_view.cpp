#include "framework/platform/calendar_view.h"

#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

#include "framework/constants/app_colors.h"
#include "framework/core/clock.h"

namespace framework {

namespace {

constexpr int kHeaderHeight = 40;
constexpr int kDayNamesHeight = 24;
constexpr int kBarHeight = 14;

QDate mondayOf(QDate date) { return date.addDays(1 - date.dayOfWeek()); }

}  // namespace

CalendarController::CalendarController(QObject* parent)
    : QObject(parent), _displayDate(Clock::now().date()) {}

void CalendarController::setView(View view) {
    if (view == _view) return;
    _view = view;
    Q_EMIT changed();
}

void CalendarController::setDisplayDate(QDate date) {
    if (!date.isValid() || date == _displayDate) return;
    _displayDate = date;
    Q_EMIT changed();
}

CalendarView::CalendarView(CalendarController* controller, QWidget* parent)
    : QWidget(parent), _controller(controller), _selected(controller->displayDate()) {
    connect(_controller, &CalendarController::changed, this, [this] { update(); });
    setMinimumHeight(kHeaderHeight + kDayNamesHeight + 6 * 30 + kAgendaHeight);
}

void CalendarView::setAppointments(QList<CalendarAppointment> appointments) {
    _appointments = std::move(appointments);
    update();
}

QList<CalendarAppointment> CalendarView::appointmentsOn(QDate date) const {
    QList<CalendarAppointment> found;
    for (const auto& a : _appointments) {
        if (a.start.date() <= date && date <= a.end.date()) found.append(a);
    }
    return found;
}

QDate CalendarView::firstShownDate() const {
    const QDate display = _controller->displayDate();
    if (_controller->view() == CalendarController::View::week) return mondayOf(display);
    return mondayOf(QDate(display.year(), display.month(), 1));
}

int CalendarView::shownDays() const {
    return _controller->view() == CalendarController::View::week ? 7 : 42;
}

QRect CalendarView::gridRect() const {
    const int top = kHeaderHeight + kDayNamesHeight;
    const int bottom = _controller->view() == CalendarController::View::month
                           ? height() - kAgendaHeight
                           : height();
    return QRect(0, top, width(), std::max(0, bottom - top));
}

QRect CalendarView::agendaRect() const {
    if (_controller->view() != CalendarController::View::month) return {};
    return QRect(0, height() - kAgendaHeight, width(), kAgendaHeight);
}

QRect CalendarView::dayRect(QDate date) const {
    const qint64 offset = firstShownDate().daysTo(date);
    if (offset < 0 || offset >= shownDays()) return {};
    const QRect grid = gridRect();
    const int rows = shownDays() / 7;
    const int column = int(offset % 7);
    const int row = int(offset / 7);
    const int x0 = grid.left() + grid.width() * column / 7;
    const int x1 = grid.left() + grid.width() * (column + 1) / 7;
    const int y0 = grid.top() + grid.height() * row / rows;
    const int y1 = grid.top() + grid.height() * (row + 1) / rows;
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

void CalendarView::step(int direction) {
    const QDate display = _controller->displayDate();
    _controller->setDisplayDate(_controller->view() == CalendarController::View::week
                                    ? display.addDays(7 * direction)
                                    : display.addMonths(direction));
}

void CalendarView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    const QColor main = AppColors::mainColor();
    const QDate display = _controller->displayDate();
    const QDate today = Clock::now().date();
    const bool month = _controller->view() == CalendarController::View::month;

    QFont font = this->font();
    font.setPixelSize(16);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0x21, 0x21, 0x21));
    p.drawText(QRect(12, 0, width() - 100, kHeaderHeight), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("%1年%2月").arg(display.year()).arg(display.month()));
    p.drawText(QRect(width() - 80, 0, 36, kHeaderHeight), Qt::AlignCenter, QStringLiteral("‹"));
    p.drawText(QRect(width() - 40, 0, 36, kHeaderHeight), Qt::AlignCenter, QStringLiteral("›"));

    font.setPixelSize(12);
    font.setBold(false);
    p.setFont(font);
    p.setPen(QColor(0x75, 0x75, 0x75));
    const QLocale locale(QLocale::Chinese, QLocale::China);
    for (int d = 0; d < 7; ++d) {
        const int x0 = width() * d / 7;
        p.drawText(QRect(x0, kHeaderHeight, width() / 7, kDayNamesHeight), Qt::AlignCenter,
                   locale.dayName(d + 1, QLocale::ShortFormat));
    }

    const QDate first = firstShownDate();
    for (int i = 0; i < shownDays(); ++i) {
        const QDate date = first.addDays(i);
        const QRect cell = dayRect(date);
        p.setPen(QColor(0xEE, 0xEE, 0xEE));
        p.setBrush(Qt::NoBrush);
        p.drawRect(cell.adjusted(0, 0, -1, -1));
        const bool inMonth = !month || date.month() == display.month();
        const QRect number(cell.left() + cell.width() / 2 - 12, cell.top() + 3, 24, 20);
        if (date == today) {
            p.setPen(Qt::NoPen);
            p.setBrush(main);
            p.drawEllipse(number);
        }
        p.setPen(date == today ? QColor(Qt::white)
                               : (inMonth ? QColor(0x21, 0x21, 0x21) : QColor(0xBD, 0xBD, 0xBD)));
        p.drawText(number, Qt::AlignCenter, QString::number(date.day()));
        if (date == _selected) {
            p.setPen(QPen(main, 2));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(cell).adjusted(1, 1, -1, -1), 4, 4);
        }
        const QList<CalendarAppointment> day = appointmentsOn(date);
        const int limit = month ? 3 : int(day.size());
        const int barHeight = month ? 4 : kBarHeight;
        int y = number.bottom() + 3;
        for (int a = 0; a < std::min<int>(limit, day.size()); ++a) {
            if (y + barHeight > cell.bottom()) break;
            const QRect bar(cell.left() + 2, y, cell.width() - 4, barHeight);
            p.setPen(Qt::NoPen);
            p.setBrush(day[a].color);
            p.drawRoundedRect(bar, 2, 2);
            if (!month) {
                p.setPen(Qt::white);
                p.drawText(
                    bar.adjusted(3, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                    p.fontMetrics().elidedText(day[a].subject, Qt::ElideRight, bar.width() - 5));
            }
            y += barHeight + 2;
        }
    }

    const QRect agenda = agendaRect();
    if (agenda.isEmpty()) return;
    p.fillRect(agenda, QColor(0xFA, 0xFA, 0xFA));
    const QList<CalendarAppointment> day = appointmentsOn(_selected);
    int y = agenda.top() + 6;
    p.setPen(QColor(0x9E, 0x9E, 0x9E));
    if (day.isEmpty()) {
        p.drawText(agenda, Qt::AlignCenter, QStringLiteral("无日程"));
        return;
    }
    for (const auto& a : day) {
        if (y + 24 > agenda.bottom()) break;
        p.setPen(Qt::NoPen);
        p.setBrush(a.color);
        p.drawRoundedRect(QRect(8, y, 4, 22), 2, 2);
        p.setPen(QColor(0x21, 0x21, 0x21));
        const QString when = a.allDay ? QStringLiteral("全天")
                                      : a.start.toString(QStringLiteral("HH:mm")) +
                                            QStringLiteral(" - ") +
                                            a.end.toString(QStringLiteral("HH:mm"));
        p.drawText(QRect(18, y, width() - 26, 22), Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(a.subject + QStringLiteral("  ") + when,
                                              Qt::ElideRight, width() - 26));
        y += 26;
    }
}

void CalendarView::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (at.y() < kHeaderHeight) {
        if (at.x() >= width() - 80 && at.x() < width() - 44) step(-1);
        if (at.x() >= width() - 40) step(1);
        return;
    }
    const QRect agenda = agendaRect();
    if (agenda.contains(at)) {
        const QList<CalendarAppointment> day = appointmentsOn(_selected);
        const int row = (at.y() - agenda.top() - 6) / 26;
        if (row >= 0 && row < day.size()) Q_EMIT tapped({day[row]});
        return;
    }
    const QDate first = firstShownDate();
    for (int i = 0; i < shownDays(); ++i) {
        const QDate date = first.addDays(i);
        if (!dayRect(date).contains(at)) continue;
        _selected = date;
        update();
        Q_EMIT tapped(appointmentsOn(date));
        return;
    }
}

}  // namespace framework

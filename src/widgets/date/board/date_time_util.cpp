#include "widgets/date/board/date_time_util.h"

#include <QPointF>
#include <array>

namespace widgets {

namespace {

std::array<int, 6> fields(const QDateTime& date) {
    const QDate d = date.date();
    const QTime t = date.time();
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
}

// -1, 0 or 1 for the first field up to `unit` where the two differ.
int compareDownTo(const QDateTime& a, const QDateTime& b, DateType unit) {
    const auto fa = fields(a);
    const auto fb = fields(b);
    for (int i = 0; i <= static_cast<int>(unit); ++i) {
        if (fa[i] != fb[i]) return fa[i] < fb[i] ? -1 : 1;
    }
    return 0;
}

}  // namespace

const QDateTime& DateTimeUtil::defaultMinDate() {
    static const QDateTime min(QDate(1970, 1, 1), QTime(0, 0));
    return min;
}

const QDateTime& DateTimeUtil::defaultMaxDate() {
    static const QDateTime max(QDate(2050, 12, 31), QTime(23, 59, 59));
    return max;
}

const QList<int>& DateTimeUtil::weekdayVals() {
    static const QList<int> days{7, 1, 2, 3, 4, 5, 6};
    return days;
}

QDateTime DateTimeUtil::local(int year, int month, int day, int hour, int minute, int second) {
    const QDate date = QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
    const qint64 seconds = qint64(hour) * 3600 + qint64(minute) * 60 + second;
    const qint64 wholeDays = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    const qint64 rest = seconds - wholeDays * 86400;
    return QDateTime(date.addDays(wholeDays), QTime(0, 0).addSecs(static_cast<int>(rest)));
}

std::optional<int> DateTimeUtil::existDay(int year, int month, int day) {
    const QDate date = local(year, month, day).date();
    if (date.year() == year && date.month() == month && date.day() == day) return std::nullopt;
    return QDate(year, 1, 1).addMonths(month - 1).daysInMonth();
}

bool DateTimeExtension::compareDate(const QDateTime& date, const QDateTime& other) {
    return date.date() == other.date();
}

bool DateTimeExtension::isWithinRange(const QDateTime& date, const QDateTime& start,
                                      const QDateTime& end) {
    return date > start && date < end;
}

bool DateTimeExtension::isWithinRangeAndEqualsDate(const QDateTime& date, const QDateTime& start,
                                                   const QDateTime& end) {
    return isWithinRange(date, start, end) || compareDate(date, start) || compareDate(date, end);
}

QDateTime DateTimeExtension::calcMonth(const QDateTime& date, int months) {
    if (months == 0) return date;
    const QDate d = date.date();
    return QDateTime(QDate(d.year(), d.month(), 1).addMonths(months), QTime(0, 0));
}

QDateTime DateTimeExtension::addDay(const QDateTime& date, int days) {
    return QDateTime(date.date().addDays(days), QTime(0, 0));
}

QDateTime DateTimeExtension::addDayWithTime(const QDateTime& date) {
    const QTime t = date.time();
    return QDateTime(date.date().addDays(1), QTime(t.hour(), t.minute(), t.second()));
}

bool DateTimeExtension::isMinimum(const QDateTime& date, const QDateTime& minimum, DateType unit) {
    return compareDownTo(date, minimum, unit) <= 0;
}

bool DateTimeExtension::isMaximum(const QDateTime& date, const QDateTime& maximum, DateType unit) {
    return compareDownTo(date, maximum, unit) >= 0;
}

namespace {

QEasingCurve cubicBezier(double x1, double x2) {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, 0), QPointF(x2, 1), QPointF(1, 1));
    return curve;
}

}  // namespace

QEasingCurve DateTimeUtil::easeIn() { return cubicBezier(0.42, 1); }
QEasingCurve DateTimeUtil::easeInOut() { return cubicBezier(0.42, 0.58); }

}  // namespace widgets

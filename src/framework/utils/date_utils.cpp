#include "framework/utils/date_utils.h"

#include <QLoggingCategory>
#include <QRegularExpression>

#include "framework/core/clock.h"

Q_LOGGING_CATEGORY(lcDateUtils, "framework.utils.date")

namespace framework {

namespace {

const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm");

QDateTime localOf(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms).toLocalTime(); }

QDateTime localAt(const QDate& date, const QTime& time) {
    return QDateTime(date, time, Qt::LocalTime);
}

QString usageKey(const QDate& d) {
    return QString::number(d.year() % 100) + d.toString(QStringLiteral("MMdd"));
}

}  // namespace

QString formatTime(qint64 ms, const QString& defaultStr, const QString& format) {
    if (ms < 1) return defaultStr;
    return localOf(ms).toString(format);
}

QString formatDate(const QDateTime& time, const QString& format) { return time.toString(format); }

QDateTime parseIsoDateTime(const QString& iso) {
    static const QRegularExpression shape(
        QStringLiteral(R"(^\d{4}-\d{2}-\d{2}([T ]\d{2}:\d{2}(:\d{2}(\.\d{1,6})?)?)?)"
                       R"((Z|[+-]\d{2}(:?\d{2})?)?$)"));
    const QString text = iso.trimmed();
    if (!shape.match(text).hasMatch()) throw DateFormatError(iso);
    QString normalized = text;
    if (normalized.size() > 10) normalized[10] = QLatin1Char('T');
    QDateTime parsed = QDateTime::fromString(normalized, Qt::ISODateWithMs);
    if (!parsed.isValid()) throw DateFormatError(iso);
    // A zone designator gives a UTC time; without one the time is local.
    return parsed.timeSpec() == Qt::LocalTime ? parsed : parsed.toUTC();
}

QString formatLocalDate(const QString& iso) {
    return parseIsoDateTime(iso).toString(kDateTimeFormat);
}

QString formatLocalTime(const QString& iso) {
    return parseIsoDateTime(iso).toString(QStringLiteral("yyyy-MM-dd"));
}

QString formatMMDD(qint64 ms) { return localOf(ms).toString(kDateTimeFormat).mid(5, 6); }

std::optional<QString> formatTimeOfDay(const std::optional<QTime>& time) {
    if (!time) return std::nullopt;
    return time->toString(QStringLiteral("HH:mm"));
}

QString formatMinutes(int minutes) {
    const int rest = ((minutes % 60) + 60) % 60;
    return QString::number(minutes / 60) + QStringLiteral("时") + QString::number(rest) +
           QStringLiteral("分");
}

QString formatTimeRange(qint64 startMs, qint64 endMs) {
    const QString shortPart = QStringLiteral("yy-MM-dd");
    const QString clock = QStringLiteral("HH:mm");
    const auto full = [&](const QDateTime& t) {
        return t.toString(shortPart) + QLatin1Char(' ') + t.toString(clock);
    };
    if (startMs <= 0 && endMs <= 0) return QStringLiteral("/ - /");
    if (endMs <= 0) return full(localOf(startMs)) + QStringLiteral(" - /");
    if (startMs <= 0) return QStringLiteral("/ - ") + full(localOf(endMs));
    const QDateTime start = localOf(startMs);
    const QDateTime end = localOf(endMs);
    if (start.date() == end.date()) {
        return full(start) + QLatin1Char('-') + end.toString(clock);
    }
    return full(start) + QStringLiteral(" - ") + full(end);
}

QString formatDateRange(const std::optional<QDateTime>& start, const std::optional<QDateTime>& end,
                        const QString& format) {
    if (!start || !end) return QStringLiteral("/ - /");
    return start->toString(format) + QStringLiteral(" - ") + end->toString(format);
}

QString timeNow() { return Clock::now().toString(QStringLiteral("yyyyMMddHHmm")); }

QDate sameDayYearEarlier(const QDate& date) {
    return QDate(date.year() - 1, date.month(), 1).addDays(date.day() - 1);
}

qint64 getSomeDayStart(const QDateTime& time) {
    return localAt(time.toLocalTime().date(), QTime(0, 0)).toMSecsSinceEpoch();
}

// Calendar arithmetic rather than 86,400 s steps, so days of a daylight-saving change end at
// their own midnight.
qint64 getSomeDayEnd(const QDateTime& time) {
    return localAt(time.toLocalTime().date().addDays(1), QTime(0, 0)).toMSecsSinceEpoch() - 1;
}

qint64 getSomeDayEvening(const QDateTime& time) {
    return localAt(time.toLocalTime().date(), QTime(18, 0)).toMSecsSinceEpoch();
}

qint64 getYesterdayEvening(const QDateTime& time) {
    return localAt(time.toLocalTime().date().addDays(-1), QTime(18, 0)).toMSecsSinceEpoch();
}

QDateTime getMonthStart(const QDateTime& time) {
    const QDate d = time.toLocalTime().date();
    return localAt(QDate(d.year(), d.month(), 1), QTime(0, 0));
}

QDateTime getMonthEnd(const QDateTime& time) {
    const QDate d = time.toLocalTime().date();
    return localAt(QDate(d.year(), d.month(), d.daysInMonth()), QTime(0, 0));
}

QDateTime getWeekStart(const QDateTime& time) {
    const QDateTime local = time.toLocalTime();
    return localAt(local.date().addDays(1 - local.date().dayOfWeek()), local.time());
}

QDateTime getWeekEnd(const QDateTime& time) {
    const QDateTime local = time.toLocalTime();
    return localAt(local.date().addDays(7 - local.date().dayOfWeek()), local.time());
}

qint64 dateCompare(qint64 a, qint64 b) {
    constexpr qint64 kUtc8 = 28'800'000;
    constexpr qint64 kDay = 86'400'000;
    return (b + kUtc8) / kDay - (a + kUtc8) / kDay;
}

int calculateAge(const QString& birthIso) {
    const QDate birth = parseIsoDateTime(birthIso).date();
    const QDate today = Clock::now().date();
    int age = today.year() - birth.year();
    if (today.month() < birth.month() ||
        (today.month() == birth.month() && today.day() < birth.day())) {
        --age;
    }
    return age;
}

QTime millSec2TimeOfDay(qint64 ms) {
    if (ms == 0) return QTime(0, 0);
    const int hour = int((double(ms) / 1000.0) / 3600.0);
    const int minute = int((ms / 1000 - qint64(hour) * 3600) / 60);
    qCDebug(lcDateUtils).noquote() << QStringLiteral("小时 %1 分钟 %2").arg(hour).arg(minute);
    return QTime(hour, minute);
}

UsageMap buildUsageMap() {
    UsageMap map;
    const QDate today = Clock::now().date();
    for (int i = 0; i < 7; ++i) map.append({usageKey(today.addDays(-i)), 0});
    return map;
}

QList<QString> buildUsageList() {
    QList<QString> list;
    const QDate today = Clock::now().date();
    for (int i = 6; i >= 0; --i) list.append(usageKey(today.addDays(-i)));
    return list;
}

}  // namespace framework

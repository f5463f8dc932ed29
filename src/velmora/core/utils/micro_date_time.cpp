#include "velmora/core/utils/micro_date_time.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

#include "framework/core/clock.h"

namespace velmora {
namespace {

constexpr qint64 kMicrosPerMilli = 1000;

qint64 floorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

MicroDateTime MicroDateTime::now() { return {framework::Clock::nowMs() * kMicrosPerMilli, false}; }

MicroDateTime MicroDateTime::fromDateTime(const QDateTime& time) {
    return {time.toMSecsSinceEpoch() * kMicrosPerMilli, time.timeSpec() == Qt::UTC};
}

std::optional<MicroDateTime> MicroDateTime::parse(QStringView text) {
    static const QRegularExpression pattern(
        QStringLiteral("^([0-9]{4})-?([0-9]{2})-?([0-9]{2})"
                       "(?:[ T]([0-9]{2})(?::?([0-9]{2})(?::?([0-9]{2})(?:[.,]([0-9]+))?)?)?"
                       "( ?[zZ]| ?([-+])([0-9]{2})(?::?([0-9]{2}))?)?)?\\z"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const auto number = [&m](int group) { return m.capturedView(group).toInt(); };
    const QDate date(number(1), number(2), number(3));
    const QTime time(number(4), number(5), number(6));
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    qint64 fraction = 0;
    const QStringView digits = m.capturedView(7);
    for (int i = 0; i < 6; ++i)
        fraction = fraction * 10 + (i < digits.size() ? digits[i].digitValue() : 0);
    const bool hasZone = m.capturedLength(8) > 0;
    QDateTime moment(date, time, hasZone ? Qt::UTC : Qt::LocalTime);
    if (!moment.isValid()) return std::nullopt;
    if (m.capturedLength(9) > 0) {
        const int offsetMinutes = number(10) * 60 + number(11);
        moment =
            moment.addSecs(qint64(m.capturedView(9) == u"-" ? offsetMinutes : -offsetMinutes) * 60);
    }
    if (moment.date().year() < 1 || moment.date().year() > 9999) return std::nullopt;
    return MicroDateTime{moment.toMSecsSinceEpoch() * kMicrosPerMilli + fraction, hasZone};
}

std::optional<MicroDateTime> MicroDateTime::fromJsonValue(const framework::Json& value) {
    if (!value.is_string()) return std::nullopt;
    return parse(framework::json::utf8Text(value.get_ref<const std::string&>()));
}

QDateTime MicroDateTime::toDateTime() const {
    return QDateTime::fromMSecsSinceEpoch(floorDiv(microsSinceEpoch, kMicrosPerMilli),
                                          isUtc ? Qt::UTC : Qt::LocalTime);
}

QString MicroDateTime::toIsoString() const {
    const qint64 millis = floorDiv(microsSinceEpoch, kMicrosPerMilli);
    const qint64 micros = microsSinceEpoch - millis * kMicrosPerMilli;
    QString text = toDateTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
    if (micros != 0) text += QStringLiteral("%1").arg(micros, 3, 10, QLatin1Char('0'));
    if (isUtc) text += QLatin1Char('Z');
    return text;
}

}  // namespace velmora

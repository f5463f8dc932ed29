#include "models/agent/plan/plan_date.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>
#include <QTimeZone>

namespace models {

std::optional<QDateTime> parsePlanDate(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    static const QRegularExpression form(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d+))?)?)"
        R"(([Zz]|([+-])(\d{2})(?::?(\d{2}))?)?)?$)"));
    const QRegularExpressionMatch m = form.match(*text);
    if (!m.hasMatch()) return std::nullopt;
    const auto number = [&](int group) { return m.capturedView(group).toInt(); };
    const QDate date(number(1), number(2), number(3));
    // Milliseconds from the first three digits of the fraction, padded on the right.
    const int millis =
        m.capturedView(7).isEmpty() ? 0 : (m.captured(7) + QStringLiteral("00")).left(3).toInt();
    const QTime time(number(4), number(5), number(6), millis);
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    if (m.capturedView(8).isEmpty()) return QDateTime(date, time, Qt::LocalTime);
    if (m.capturedView(9).isEmpty()) return QDateTime(date, time, QTimeZone::utc());
    const int offset = (number(10) * 60 + number(11)) * 60;
    if (number(10) > 23 || number(11) > 59) return std::nullopt;
    return QDateTime(date, time, QTimeZone(m.capturedView(9).front() == u'-' ? -offset : offset));
}

}  // namespace models

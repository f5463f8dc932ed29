#include "solution/admin/norm_text_readers.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <cmath>

namespace solution {

std::optional<qint64> readNormWholeNumber(const QString& text) {
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    const QString trimmed = text.trimmed();
    if (!whole.match(trimmed).hasMatch()) return std::nullopt;
    bool ok = false;
    const qint64 value = trimmed.toLongLong(&ok, 10);
    if (!ok) return std::nullopt;
    return value;
}

std::optional<double> readNormRealNumber(const QString& text) {
    static const QRegularExpression real(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    const QString trimmed = text.trimmed();
    if (!real.match(trimmed).hasMatch()) return std::nullopt;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<QDateTime> readNormDate(const QString& text) {
    static const QRegularExpression iso(
        QStringLiteral("^([0-9]{4})-?([0-9]{2})-?([0-9]{2})"
                       "(?:[T ]([0-9]{2})(?::?([0-9]{2})(?::?([0-9]{2})(?:[.,]([0-9]{1,9}))?)?)?"
                       "(Z|[+-][0-9]{2}(?::?[0-9]{2})?)?)?$"));
    const QRegularExpressionMatch m = iso.match(text.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid()) return std::nullopt;
    if (!m.hasCaptured(4)) return QDateTime(date, QTime(0, 0), Qt::UTC);
    const QString fraction = m.captured(7);
    const int ms =
        fraction.isEmpty() ? 0 : fraction.left(3).leftJustified(3, QLatin1Char('0')).toInt();
    const QTime time(m.captured(4).toInt(), m.hasCaptured(5) ? m.captured(5).toInt() : 0,
                     m.hasCaptured(6) ? m.captured(6).toInt() : 0, ms);
    if (!time.isValid()) return std::nullopt;
    const QString zone = m.captured(8);
    if (zone.isEmpty()) return QDateTime(date, time);  // local, as written
    if (zone == QStringLiteral("Z")) return QDateTime(date, time, Qt::UTC);
    const QString digits = QString(zone.mid(1)).remove(QLatin1Char(':'));
    const int hours = digits.left(2).toInt();
    const int minutes = digits.size() > 2 ? digits.mid(2, 2).toInt() : 0;
    // Offsets beyond ±14:00 name no zone: the time would be invalid.
    if (minutes > 59 || hours * 3600 + minutes * 60 > 14 * 3600) return std::nullopt;
    const int offset = (zone.startsWith(QLatin1Char('-')) ? -1 : 1) * (hours * 3600 + minutes * 60);
    return QDateTime(date, time, QTimeZone(offset));
}

NormCutoffs readNormCutoffs(const QString& text) {
    NormCutoffs out;
    const std::optional<Json> parsed = framework::json::tryParse(text.trimmed().toUtf8());
    if (!parsed) {
        out.problem = NormCutoffProblem::notJson;
        return out;
    }
    if (!parsed->is_object()) {
        out.problem = NormCutoffProblem::notNumberMap;
        return out;
    }
    for (auto it = parsed->begin(); it != parsed->end(); ++it) {
        if (!it->is_number()) {
            out.values.clear();
            out.problem = NormCutoffProblem::notNumberMap;
            return out;
        }
        out.values.append({framework::json::utf8Text(it.key()), it->get<double>()});
    }
    return out;
}

}  // namespace solution

#include "quintarel/models/local_iso_time.h"

#include <QRegularExpression>

namespace quintarel {

std::optional<QDateTime> parseLocalIsoTime(const QString& text) {
    static const QRegularExpression micros(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}\\.\\d{3})\\d{3}$"));
    const QRegularExpressionMatch match = micros.match(text);
    const QDateTime time =
        QDateTime::fromString(match.hasMatch() ? match.captured(1) : text, Qt::ISODateWithMs);
    if (!time.isValid()) return std::nullopt;
    return time;
}

}  // namespace quintarel

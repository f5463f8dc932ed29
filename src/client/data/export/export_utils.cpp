#include "client/data/export/export_utils.h"

#include <QDateTime>
#include <cmath>

#include "framework/core/clock.h"

namespace client {

namespace {

QString localDate(qint64 ms) {
    const QDate day = QDateTime::fromMSecsSinceEpoch(ms).date();
    return QString::number(day.year()) + QStringLiteral("%1%2")
                                             .arg(day.month(), 2, 10, QLatin1Char('0'))
                                             .arg(day.day(), 2, 10, QLatin1Char('0'));
}

// One decimal, halves away from zero.
QString oneDecimal(double value) {
    return QString::number(std::round(value * 10.0) / 10.0, 'f', 1);
}

}  // namespace

QString ExportUtils::generateFileName(const QString& prefix, models::ExportFormat format,
                                      qint64 startTime, qint64 endTime) {
    return prefix + u'_' + localDate(startTime) + u'-' + localDate(endTime) + u'_' +
           QString::number(framework::Clock::nowMs()) + u'.' + extension(format);
}

QString ExportUtils::extension(models::ExportFormat format) {
    switch (format) {
        case models::ExportFormat::excel:
            return QStringLiteral("xlsx");
        case models::ExportFormat::csv:
            return QStringLiteral("csv");
        case models::ExportFormat::json:
            return QStringLiteral("json");
    }
    return QStringLiteral("xlsx");
}

QString ExportUtils::cutAtCodePoint(const QString& text, int units) {
    if (text.size() <= units) return text;
    int end = units;
    if (end > 0 && text.at(end - 1).isHighSurrogate()) --end;
    return text.left(end);
}

QString ExportUtils::sanitizeSheetName(const QString& name) {
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        // A line break goes; any other control character would reach the workbook's sheet list
        // raw, where a reader turns it into a space.
        if (c == u'\n' || c == u'\r') continue;
        const bool refused = c == u'\\' || c == u'/' || c == u'*' || c == u'?' || c == u':' ||
                             c == u'[' || c == u']' || c == u' ' ||
                             c.category() == QChar::Other_Control;
        out.append(refused ? QChar(u'_') : c);
    }
    out = cutAtCodePoint(out, 31);
    if (out.startsWith(u'\'')) out[0] = u'_';
    if (out.endsWith(u'\'')) out[out.size() - 1] = u'_';
    return out.isEmpty() ? QStringLiteral("_") : out;
}

QString ExportUtils::formatFileSize(qint64 bytes) {
    constexpr double kKb = 1024.0;
    if (bytes < 1024) return QString::number(bytes) + QStringLiteral(" B");
    if (bytes < 1048576) return oneDecimal(bytes / kKb) + QStringLiteral(" KB");
    if (bytes < 1073741824) return oneDecimal(bytes / (kKb * kKb)) + QStringLiteral(" MB");
    return oneDecimal(bytes / (kKb * kKb * kKb)) + QStringLiteral(" GB");
}

QString ExportUtils::formatDuration(qint64 ms) {
    if (ms < 1000) return QString::number(ms) + QStringLiteral(" ms");
    if (ms < 60000) return oneDecimal(ms / 1000.0) + QStringLiteral(" s");
    const qint64 minutes = ms / 60000;
    const qint64 seconds = std::llround(double(ms % 60000) / 1000.0);
    return QString::number(minutes) + QStringLiteral("m ") + QString::number(seconds) + u's';
}

}  // namespace client

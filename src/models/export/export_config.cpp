#include "models/export/export_config.h"

#include <QDateTime>

#include "framework/core/clock.h"

namespace models {

QString exportSchemeName(ExportScheme scheme) {
    switch (scheme) {
        case ExportScheme::timeSeries:
            return QStringLiteral("timeSeries");
        case ExportScheme::multiSheet:
            return QStringLiteral("multiSheet");
        case ExportScheme::wideSnapshot:
            return QStringLiteral("wideSnapshot");
    }
    return {};
}

QString exportFormatName(ExportFormat format) {
    switch (format) {
        case ExportFormat::excel:
            return QStringLiteral("excel");
        case ExportFormat::csv:
            return QStringLiteral("csv");
        case ExportFormat::json:
            return QStringLiteral("json");
    }
    return {};
}

ExportConfig ExportConfig::defaults() {
    const QDate today = framework::Clock::now().toLocalTime().date();
    ExportConfig c;
    c.startTime = QDateTime(today, QTime(0, 0)).addSecs(-604800).toMSecsSinceEpoch();
    c.endTime = QDateTime(today, QTime(23, 59, 59)).toMSecsSinceEpoch();
    return c;
}

ExportConfig ExportConfig::copyWith(std::optional<ExportScheme> newScheme,
                                    std::optional<ExportFormat> newFormat,
                                    std::optional<qint64> newStart,
                                    std::optional<qint64> newEnd) const {
    ExportConfig c;
    c.scheme = newScheme.value_or(scheme);
    c.format = newFormat.value_or(format);
    c.startTime = newStart.value_or(startTime);
    c.endTime = newEnd.value_or(endTime);
    c.groupId = groupId;
    return c;
}

framework::Json ExportConfig::toJson() const {
    framework::Json j = framework::Json::object();
    j["scheme"] = exportSchemeName(scheme);
    j["format"] = exportFormatName(format);
    j["startTime"] = startTime;
    j["endTime"] = endTime;
    j["dataTypes"] = framework::Json::array();
    for (qint64 t : dataTypes) j["dataTypes"].push_back(t);
    j["groupId"] = groupId;
    j["completionThreshold"] = completionThreshold;
    j["deduplicate"] = deduplicate;
    return j;
}

}  // namespace models

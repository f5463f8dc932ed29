#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// The table shape of an export; callers branch on the position.
enum class ExportScheme { timeSeries, multiSheet, wideSnapshot };
// The file format of an export.
enum class ExportFormat { excel, csv, json };

QString exportSchemeName(ExportScheme scheme);  // "timeSeries", …
QString exportFormatName(ExportFormat format);  // "excel", …

// What the user chose for one export run; written to JSON only.
struct ExportConfig {
    ExportScheme scheme = ExportScheme::timeSeries;
    ExportFormat format = ExportFormat::excel;
    qint64 startTime = 0;  // epoch milliseconds
    qint64 endTime = 0;
    QList<qint64> dataTypes;  // nothing fills it
    qint64 groupId = -1;
    double completionThreshold = 0.0;
    bool deduplicate = false;

    // The seven days before today and today: from 00:00 of today minus 604,800 s to 23:59:59.000
    // of today, local time; reads the clock once.
    static ExportConfig defaults();
    // The given fields replaced, groupId kept; dataTypes, completionThreshold and deduplicate
    // back at their defaults.
    ExportConfig copyWith(std::optional<ExportScheme> scheme = {},
                          std::optional<ExportFormat> format = {},
                          std::optional<qint64> startTime = {},
                          std::optional<qint64> endTime = {}) const;

    framework::Json toJson() const;
    bool operator==(const ExportConfig&) const = default;
};

}  // namespace models

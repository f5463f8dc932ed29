#pragma once

#include <QList>
#include <QString>
#include <utility>

#include "solution/core/solution_runtime.h"

// What the quality detail reads from an assessment's free-form input summary.
namespace solution {

// "设备", "版本" and "工具" entries, in that order.
using QualityDeviceEntry = std::pair<QString, QString>;
QList<QualityDeviceEntry> qualityDeviceSummary(const Json& inputSummary);

// The listed maps of the first present source-record key; a map that cannot be read as a
// reference is counted as skipped, so the rest still shows.
struct QualitySourceRecords {
    QList<SourceRecordReference> records;
    int skipped = 0;
};
QualitySourceRecords qualitySourceRecords(const Json& inputSummary);

}  // namespace solution

#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <stdexcept>

#include "models/export/export_tables.h"
#include "models/hospital/torvanel/ora_patient_profile.h"

namespace client {

// One user's device tables as the export fetched them.
struct DeviceHealthExportData {
    qint64 userId = -1;
    QList<models::DeviceHealthExportVO> dataRows;
};

// One patient's clinical tables as the export fetched them.
struct PatientExportData {
    QString patIndex;
    QString patIdNo;
    QList<models::OraPatientExportVO> dataRows;
};

// The patient profiles of a selection, by patIdNo and, apart, by patIndex (so a subject number
// that equals another patient's index cannot pick that patient), how many pairs got one and how
// many keyed pairs got none because their request failed.
struct PatientProfiles {
    QHash<QString, models::OraPatientProfile> byIdNo;
    QHash<QString, models::OraPatientProfile> byIndex;
    int loadedPairs = 0;
    int failedPairs = 0;
};

// A failure of the export's data fetching. `message()` is the fixed prefix and the cause;
// `what()` reads "Exception: " followed by it, the text the store shows after its own prefix.
class ExportFetchError : public std::runtime_error {
public:
    explicit ExportFetchError(const QString& message);
    const QString& message() const { return _message; }

private:
    QString _message;
};

// The one builder of those failures: the prefix ("查询表单元数据失败: ", …) and the cause's text.
ExportFetchError exportFetchFailure(const QString& prefix, const std::exception& cause);

}  // namespace client

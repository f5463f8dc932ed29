#pragma once

#include <QHash>
#include <QList>
#include <variant>

#include "client/data/export/export_fetch_records.h"
#include "models/export/export_config.h"
#include "models/export/export_metadata.h"
#include "models/export/export_requests.h"
#include "models/export/export_result.h"
#include "models/export/wide_tables.h"
#include "models/hospital/torvanel/ora_patient_profile.h"
#include "models/research/user_subject.h"

namespace client {

// Everything one wide-table build reads: copies of the store's selection, taken on the UI
// thread, and what the preview or export fetched.
struct WideTableInput {
    models::ExportScheme scheme = models::ExportScheme::timeSeries;
    qint64 startTime = 0;  // epoch milliseconds, both bounds inclusive (time series)
    qint64 endTime = 0;
    QList<qint64> selectedPatientDataTypes;  // holding 99 adds the demographic block
    QHash<qint64, models::UserSubject> selectedSubjectsMap;
    QList<qint64> selectedSubjectIds;

    QList<models::MultiSourceData> sources;
    QList<models::QuizMetadata> quizMetadata;
    QList<models::FormMetadata> formMetadata;
    QList<PatientExportData> patientData;
    QList<models::DataTypeMetadataVO> patientMetadata;
    QList<DeviceHealthExportData> deviceData;
    QList<models::DataTypeMetadataVO> deviceMetadata;
    PatientProfiles profiles;
};

// The three shapes, by scheme.
using WideTable = std::variant<models::SubjectTimeSeriesTable, models::CohortMultiSheetData,
                               models::CohortWideSnapshotTable>;

// Builds the table of `input.scheme`: a personal time series of the first source, one per
// source, or a snapshot with one row per source. A subject's clinical rows are those whose
// patIdNo equals its subjectNo, else whose patIndex equals its subjectIndex; its device rows
// are its own account's. Throws StateError for a time series without sources. Pure; any thread.
WideTable buildWideTable(const WideTableInput& input);

// The (subjectIndex, subjectNo) pairs of the selected subjects in selection order; a subject
// with neither, or missing from the map, gives none.
QList<models::PatientIndexNoPair> buildPatientIndexNoPairs(
    const QList<qint64>& selectedSubjectIds,
    const QHash<qint64, models::UserSubject>& selectedSubjectsMap);

// The wide tables' name of a device type ("设备" for an unknown one) and of a clinical type.
QString deviceHealthTypeName(qint64 type);
QString patientTypeName(qint64 type);

}  // namespace client

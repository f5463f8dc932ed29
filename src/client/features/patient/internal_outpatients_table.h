#pragma once

#include <QList>

#include "client/features/patient/patient_table.h"
#include "models/hospital/torvanel/ora_patient_visit.h"

namespace client {

// The outpatient grid: one row per visit of the page. UI thread.
class InternalOutpatientsTable : public PatientEntryTable<models::OraPatientVisit> {
    Q_OBJECT
public:
    using PatientEntryTable::PatientEntryTable;

    static QList<framework::DataGridColumn> columns();
    static framework::DataGridRow rowOf(const models::OraPatientVisit& visit);

    void setEntries(QList<models::OraPatientVisit> visits);
};

}  // namespace client

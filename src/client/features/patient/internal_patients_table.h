#pragma once

#include <QList>

#include "client/features/patient/patient_table.h"
#include "models/hospital/torvanel/ora_patient_profile.h"

namespace client {

// The inpatient grid: one row per hospital patient profile of the page, with the AI column only
// in the clinical edition (app code "morvanet_clinical_desktop"). UI thread.
class InternalPatientsTable : public PatientEntryTable<models::OraPatientProfile> {
    Q_OBJECT
public:
    using PatientEntryTable::PatientEntryTable;

    static QList<framework::DataGridColumn> columns(bool withAiCount);
    // Every column's cell, the AI count included.
    static framework::DataGridRow rowOf(const models::OraPatientProfile& profile, bool withAiCount);
    static bool showsAiCount();

    void setEntries(QList<models::OraPatientProfile> patients);
};

}  // namespace client

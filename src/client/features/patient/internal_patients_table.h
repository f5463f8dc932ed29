#pragma once

#include <QList>
#include <functional>

#include "client/features/patient/patient_table.h"
#include "models/hospital/torvanel/ora_patient_profile.h"

namespace client {

// The inpatient grid: one row per hospital patient profile of the page, with the AI column only
// in the clinical edition (app code "morvanet_clinical_desktop"). UI thread.
class InternalPatientsTable : public PatientTable {
    Q_OBJECT
public:
    using Open = std::function<void(const models::OraPatientProfile&)>;

    explicit InternalPatientsTable(Open open, QWidget* parent = nullptr);

    static QList<framework::DataGridColumn> columns(bool withAiCount);
    // Every column's cell, the AI count included.
    static framework::DataGridRow rowOf(const models::OraPatientProfile& profile, bool withAiCount);
    static bool showsAiCount();

    void setPatients(QList<models::OraPatientProfile> patients);
    const QList<models::OraPatientProfile>& patients() const { return _patients; }

private:
    QList<models::OraPatientProfile> _patients;
};

}  // namespace client

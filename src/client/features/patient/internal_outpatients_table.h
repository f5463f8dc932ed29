#pragma once

#include <QList>
#include <functional>

#include "client/features/patient/patient_table.h"
#include "models/hospital/torvanel/ora_patient_visit.h"

namespace client {

// The outpatient grid: one row per visit of the page. UI thread.
class InternalOutpatientsTable : public PatientTable {
    Q_OBJECT
public:
    using Open = std::function<void(const models::OraPatientVisit&)>;

    explicit InternalOutpatientsTable(Open open, QWidget* parent = nullptr);

    static QList<framework::DataGridColumn> columns();
    static framework::DataGridRow rowOf(const models::OraPatientVisit& visit);

    void setVisits(QList<models::OraPatientVisit> visits);
    const QList<models::OraPatientVisit>& visits() const { return _visits; }

private:
    QList<models::OraPatientVisit> _visits;
};

}  // namespace client

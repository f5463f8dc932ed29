#pragma once

#include "client/features/patient/patient_list_page.h"
#include "client/features/patient/patient_services.h"

namespace client {

class InternalPatientsTable;

// The hospital's inpatients ("/patients"): the scope menu holds the wards ("所有病区" and the
// wards, loaded once after the first frame; "0" lists the clinician's own patients), the option
// menu the status ("正在住院", "已经离院"). A patient opens "/patients/detail" after the hospital
// store takes its profile. A failed ward load leaves the menu empty and queries nothing. Takes
// the hospital client and store and the profile client of `services`. UI thread.
class InternalPatients : public PatientListPage {
    Q_OBJECT
public:
    explicit InternalPatients(const PatientServices& services, QWidget* parent = nullptr);
    ~InternalPatients() override;

    InternalPatientsTable* table() const;

protected:
    QCoro::Task<HospitalReply> queryHospital(int page, int size) override;
    void clearHospital() override;

private:
    void loadWards();
};

}  // namespace client

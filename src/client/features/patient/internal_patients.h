#pragma once

#include <memory>
#include <optional>

#include "client/features/patient/patient_list_page.h"
#include "client/features/patient/patient_services.h"
#include "models/hospital/torvanel/ora_patient_profile.h"

class QComboBox;
class QLineEdit;

namespace client {

class InternalPatientsTable;

// The hospital's inpatients ("/patients"): the ward menu ("所有病区" and the wards, loaded once
// after the first frame; "0" lists the clinician's own patients), the status menu ("正在住院",
// "已经离院"; hidden for "0"), the keyword field and its search button, and the paged grid. A
// ward, status, search, "刷新" or page-size choice queries page 1; typing queries nothing. A
// patient opens "/patients/detail" after the hospital store takes its profile. A failed ward
// load leaves the menu empty and queries nothing. Takes the hospital client and store and the
// profile client of `services`. UI thread.
class InternalPatients : public PatientListPage {
    Q_OBJECT
public:
    explicit InternalPatients(const PatientServices& services, QWidget* parent = nullptr);
    ~InternalPatients() override;

    QComboBox* wardMenu() const { return _wardMenu; }
    QComboBox* statusMenu() const { return _statusMenu; }
    QLineEdit* keywordField() const { return _keyword; }
    InternalPatientsTable* table() const;
    QString selectedWard() const { return _ward; }
    QString status() const { return _status; }
    void openPatient(const models::OraPatientProfile& profile);

protected:
    bool ownPatientsMode() const override { return _ward == QLatin1String("0"); }
    QCoro::Task<HospitalReply> queryHospital(int page, int size) override;
    void clearHospital() override;

private:
    void loadWards();

    std::shared_ptr<widgets::HospitalApi> _api;
    std::shared_ptr<models::HospitalStore> _store;
    QComboBox* _wardMenu;
    QComboBox* _statusMenu;
    QLineEdit* _keyword;
    QString _ward = QStringLiteral("-1");
    QString _status = QStringLiteral("是");
};

}  // namespace client

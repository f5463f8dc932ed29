#pragma once

#include <QDateTime>
#include <utility>

#include "client/features/patient/patient_list_page.h"
#include "client/features/patient/patient_services.h"
#include "models/hospital/torvanel/ora_patient_visit.h"

namespace client {

class InternalOutpatientsTable;

// The hospital's outpatient visits ("/outpatients") of one department within a time window: the
// scope menu holds the departments (replaced after the first frame by the outpatient
// departments, the first one chosen; "0" lists the clinician's own patients), the option menu
// the window ("今天", "最近7天", "最近一个月", "最近两年"). Works like the inpatient list
// otherwise. A visit without a patient profile does not open: the toast
// "患者档案不存在，请先创建患者档案". Takes the hospital client and store and the profile client of
// `services`. UI thread.
class InternalOutpatients : public PatientListPage {
    Q_OBJECT
public:
    explicit InternalOutpatients(const PatientServices& services, QWidget* parent = nullptr);
    ~InternalOutpatients() override;

    // The window as local epoch milliseconds: "today" from today 00:00:00, "week" from now minus
    // 7 × 24 h, "month" from 00:00:00 of the same day a month back, "year" of the same month and
    // day two years back (days past a month's end roll over), each up to tomorrow 23:59:59.
    static std::pair<qint64, qint64> windowOf(const QString& window, const QDateTime& now);

    InternalOutpatientsTable* table() const;
    void openVisit(const models::OraPatientVisit& visit);

protected:
    QCoro::Task<HospitalReply> queryHospital(int page, int size) override;
    void clearHospital() override;

private:
    void loadDepartments();
};

}  // namespace client

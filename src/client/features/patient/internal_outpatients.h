#pragma once

#include <QDateTime>
#include <memory>
#include <utility>

#include "client/features/patient/patient_list_page.h"
#include "client/features/patient/patient_services.h"
#include "models/hospital/torvanel/ora_patient_visit.h"

class QComboBox;
class QLineEdit;

namespace client {

class InternalOutpatientsTable;

// The hospital's outpatient visits ("/outpatients") of one department within a time window:
// the department menu (replaced after the first frame by the outpatient departments, the first
// one chosen; "0" lists the clinician's own patients), the window menu ("今天", "最近7天",
// "最近一个月", "最近两年"; hidden for "0"), the keyword field, and the paged grid. Works like
// the inpatient list otherwise. A visit without a patient profile does not open: the toast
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

    QComboBox* departmentMenu() const { return _deptMenu; }
    QComboBox* windowMenu() const { return _windowMenu; }
    QLineEdit* keywordField() const { return _keyword; }
    InternalOutpatientsTable* table() const;
    QString selectedDepartment() const { return _dept; }
    QString window() const { return _window; }
    void openVisit(const models::OraPatientVisit& visit);

protected:
    bool ownPatientsMode() const override { return _dept == QLatin1String("0"); }
    QCoro::Task<HospitalReply> queryHospital(int page, int size) override;
    void clearHospital() override;

private:
    void loadDepartments();

    std::shared_ptr<widgets::HospitalApi> _api;
    std::shared_ptr<models::HospitalStore> _store;
    QComboBox* _deptMenu;
    QComboBox* _windowMenu;
    QLineEdit* _keyword;
    QString _dept = QStringLiteral("-1");
    QString _window = QStringLiteral("today");
};

}  // namespace client

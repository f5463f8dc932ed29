#include "client/features/patient/internal_patients.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

#include "client/features/common/settled.h"
#include "client/features/patient/internal_patients_table.h"
#include "framework/platform/owner_bound.h"
#include "widgets/api/hospital_api.h"

namespace client {

InternalPatients::InternalPatients(const PatientServices& services, QWidget* parent)
    : PatientListPage(
          QStringLiteral("住院患者"),
          new InternalPatientsTable([this](const models::OraPatientProfile& p) { openProfile(p); }),
          {.scopeName = QStringLiteral("wardMenu"),
           .allScopesText = QStringLiteral("所有病区"),
           .optionName = QStringLiteral("statusMenu"),
           .options = {{QStringLiteral("正在住院"), QStringLiteral("是")},
                       {QStringLiteral("已经离院"), QStringLiteral("否")}},
           .keywordHint = QStringLiteral("输入ID/尾号/昵称/备注")},
          services, parent) {
    QTimer::singleShot(0, this, [this] { loadWards(); });
}

InternalPatients::~InternalPatients() = default;

InternalPatientsTable* InternalPatients::table() const {
    return static_cast<InternalPatientsTable*>(patientTable());
}

void InternalPatients::loadWards() {
    scopeMenu()->clear();
    framework::bindTo(
        this, settled(hospitalApi()->queryDeptListByType(1), QStringLiteral("查询病区失败: ")),
        [this](std::optional<QList<models::OraDept>> depts) {
            if (!depts) {
                rebuild();
                return;
            }
            scopeMenu()->addItem(QStringLiteral("所有病区"), QStringLiteral("-1"));
            for (const models::OraDept& d : *depts) {
                scopeMenu()->addItem(d.name.value_or(QString()), d.code.value_or(QString()));
            }
            chooseFirstScope();
            searchPatients();
        },
        QStringLiteral("Ward menu"));
}

QCoro::Task<PatientListPage::HospitalReply> InternalPatients::queryHospital(int page, int size) {
    auto reply = co_await hospitalApi()->queryOraPatientPage(page, size, scope(), option(),
                                                             keywordField()->text());
    HospitalReply out;
    out.page = reply.page;
    out.hasEntries = reply.isNotEmpty();
    out.apply = [this, patients = reply.result.value_or(QList<models::OraPatientProfile>{})] {
        table()->setEntries(patients);
    };
    co_return out;
}

void InternalPatients::clearHospital() { table()->setEntries({}); }

}  // namespace client

#include "client/features/patient/internal_outpatients.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

#include "client/features/common/settled.h"
#include "client/features/patient/internal_outpatients_table.h"
#include "framework/config/application.h"
#include "framework/core/clock.h"
#include "framework/platform/owner_bound.h"
#include "models/stores/hospital_store.h"
#include "widgets/api/hospital_api.h"

namespace client {

namespace {

// The date `months` months before `day` with the same day number, rolled over past a month's
// end (31 March one month back is 3 March in a common year).
QDate monthsBack(const QDate& day, int months) {
    int month = day.month() - months;
    int year = day.year();
    while (month < 1) {
        month += 12;
        --year;
    }
    return QDate(year, month, 1).addDays(day.day() - 1);
}

}  // namespace

InternalOutpatients::InternalOutpatients(const PatientServices& services, QWidget* parent)
    : PatientListPage(
          QStringLiteral("门诊患者"),
          new InternalOutpatientsTable([this](const models::OraPatientVisit& v) { openVisit(v); }),
          {.scopeName = QStringLiteral("departmentMenu"),
           .allScopesText = QStringLiteral("所有门诊"),
           .optionName = QStringLiteral("windowMenu"),
           .options = {{QStringLiteral("今天"), QStringLiteral("today")},
                       {QStringLiteral("最近7天"), QStringLiteral("week")},
                       {QStringLiteral("最近一个月"), QStringLiteral("month")},
                       {QStringLiteral("最近两年"), QStringLiteral("year")}},
           .keywordHint = QStringLiteral("输入姓名/门诊号")},
          services, parent) {
    QTimer::singleShot(0, this, [this] { loadDepartments(); });
}

InternalOutpatients::~InternalOutpatients() = default;

InternalOutpatientsTable* InternalOutpatients::table() const {
    return static_cast<InternalOutpatientsTable*>(patientTable());
}

std::pair<qint64, qint64> InternalOutpatients::windowOf(const QString& window,
                                                        const QDateTime& now) {
    const QDate today = now.date();
    const qint64 end = QDateTime(today.addDays(1), QTime(23, 59, 59)).toMSecsSinceEpoch();
    if (window == QLatin1String("week")) return {now.toMSecsSinceEpoch() - 7LL * 86400000, end};
    QDate first = today;
    if (window == QLatin1String("month")) first = monthsBack(today, 1);
    if (window == QLatin1String("year")) first = monthsBack(today, 24);
    return {QDateTime(first, QTime(0, 0)).toMSecsSinceEpoch(), end};
}

void InternalOutpatients::loadDepartments() {
    scopeMenu()->clear();
    rebuild();
    framework::bindTo(
        this, settled(hospitalApi()->queryDeptListByType(2), QStringLiteral("查询门诊科室失败: ")),
        [this](std::optional<QList<models::OraDept>> depts) {
            if (!depts) return;
            for (const models::OraDept& d : *depts) {
                scopeMenu()->addItem(d.name.value_or(QString()), d.code.value_or(QString()));
            }
            if (!depts->isEmpty()) chooseFirstScope();
            chooseFirstOption();
            searchPatients();
        },
        QStringLiteral("Department menu"));
}

QCoro::Task<PatientListPage::HospitalReply> InternalOutpatients::queryHospital(int page, int size) {
    const auto [start, end] = windowOf(option(), framework::Clock::now());
    auto reply = co_await hospitalApi()->queryOutPatientPage(page, size, scope(),
                                                             keywordField()->text(), start, end);
    HospitalReply out;
    out.page = reply.page;
    out.hasEntries = reply.isNotEmpty();
    out.apply = [this, visits = reply.result.value_or(QList<models::OraPatientVisit>{})] {
        table()->setEntries(visits);
    };
    co_return out;
}

void InternalOutpatients::clearHospital() { table()->setEntries({}); }

void InternalOutpatients::openVisit(const models::OraPatientVisit& visit) {
    if (!visit.profile) {
        framework::Application::toast(QStringLiteral("患者档案不存在，请先创建患者档案"));
        return;
    }
    hospitalStore()->setVisitNo(visit.visitNo.value_or(QString()));
    openProfile(*visit.profile);
}

}  // namespace client

#include "client/features/patient/internal_outpatients_table.h"

#include <exception>
#include <utility>

#include "framework/utils/date_utils.h"

namespace client {

namespace {

// A visit time that is not a date shows "-" like an absent one.
QString visitTimeText(const std::optional<QString>& time) {
    if (!time) return QStringLiteral("-");
    try {
        return framework::formatLocalDate(*time);
    } catch (const std::exception&) {
        return QStringLiteral("-");
    }
}

}  // namespace

QList<framework::DataGridColumn> InternalOutpatientsTable::columns() {
    const Qt::Alignment start = Qt::AlignLeft;
    const Qt::Alignment centre = Qt::AlignHCenter;
    return {
        nameColumn(),
        column(QStringLiteral("sexName"), QStringLiteral("性别"), 60, 50, true, centre),
        column(QStringLiteral("age"), QStringLiteral("年龄"), 70, 50, true, centre),
        column(QStringLiteral("visitDept"), QStringLiteral("门诊科室"), 120, 80, true, start),
        column(QStringLiteral("doctorName"), QStringLiteral("医生"), 100, 80, true, start),
        column(QStringLiteral("serialNo"), QStringLiteral("流水号"), 110, 80, true, start),
        column(QStringLiteral("patIdNo"), QStringLiteral("索引号"), 110, 80, true, start),
        column(QStringLiteral("patientNo"), QStringLiteral("病案号"), 120, 80, true, start),
        column(QStringLiteral("visitTime"), QStringLiteral("就诊时间"), 120, 100, false, centre),
        actionColumn()};
}

framework::DataGridRow InternalOutpatientsTable::rowOf(const models::OraPatientVisit& v) {
    const QString sex = v.profile && v.profile->sexName ? *v.profile->sexName : QStringLiteral("-");
    return {textOrDash(v.patientName),
            sex,
            v.visitAge ? QString::number(*v.visitAge) + QStringLiteral("岁") : QStringLiteral("-"),
            textOrDash(v.visitDept),
            textOrDash(v.doctorName),
            textOrDash(v.serialNo),
            textOrDash(v.patIdNo),
            textOrDash(v.patientNo),
            visitTimeText(v.inhospTime),
            QString()};
}

void InternalOutpatientsTable::setEntries(QList<models::OraPatientVisit> visits) {
    showEntries(std::move(visits), columns(), &InternalOutpatientsTable::rowOf);
}

}  // namespace client

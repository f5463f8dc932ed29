#include "client/features/patient/internal_outpatients_table.h"

#include "framework/utils/date_utils.h"

namespace client {

namespace {

QString textOrDash(const std::optional<QString>& text) {
    return text ? *text : QStringLiteral("-");
}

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

InternalOutpatientsTable::InternalOutpatientsTable(Open open, QWidget* parent)
    : PatientTable(
          [this, open = std::move(open)](int row) {
              if (row < _visits.size()) open(_visits[row]);
          },
          parent) {}

QList<framework::DataGridColumn> InternalOutpatientsTable::columns() {
    const Qt::Alignment start = Qt::AlignLeft;
    const Qt::Alignment centre = Qt::AlignHCenter;
    auto name =
        column(QStringLiteral("patientName"), QStringLiteral("姓名"), 140, 100, false, start);
    name.frozen = framework::DataGridFrozen::Start;
    name.sortable = false;
    name.movable = false;
    auto action = column(QStringLiteral("action"), QStringLiteral("操作"), 80, 70, false, start);
    action.frozen = framework::DataGridFrozen::End;
    action.sortable = false;
    action.movable = false;
    return {
        name,
        column(QStringLiteral("sexName"), QStringLiteral("性别"), 60, 50, true, centre),
        column(QStringLiteral("age"), QStringLiteral("年龄"), 70, 50, true, centre),
        column(QStringLiteral("visitDept"), QStringLiteral("门诊科室"), 120, 80, true, start),
        column(QStringLiteral("doctorName"), QStringLiteral("医生"), 100, 80, true, start),
        column(QStringLiteral("serialNo"), QStringLiteral("流水号"), 110, 80, true, start),
        column(QStringLiteral("patIdNo"), QStringLiteral("索引号"), 110, 80, true, start),
        column(QStringLiteral("patientNo"), QStringLiteral("病案号"), 120, 80, true, start),
        column(QStringLiteral("visitTime"), QStringLiteral("就诊时间"), 120, 100, false, centre),
        action};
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

void InternalOutpatientsTable::setVisits(QList<models::OraPatientVisit> visits) {
    _visits = std::move(visits);
    QList<framework::DataGridRow> rows;
    rows.reserve(_visits.size());
    for (const auto& v : _visits) rows.append(rowOf(v));
    setContent(columns(), std::move(rows));
}

}  // namespace client

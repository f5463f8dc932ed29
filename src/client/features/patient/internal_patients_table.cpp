#include "client/features/patient/internal_patients_table.h"

#include "framework/config/config.h"

namespace client {

namespace {

QString profileTextOrDash(const std::optional<QString>& text) {
    return text ? *text : QStringLiteral("-");
}

}  // namespace

InternalPatientsTable::InternalPatientsTable(Open open, QWidget* parent)
    : PatientTable(
          [this, open = std::move(open)](int row) {
              if (row < _patients.size()) open(_patients[row]);
          },
          parent) {}

bool InternalPatientsTable::showsAiCount() {
    return framework::Config::appCode == QLatin1String("morvanet_clinical_desktop");
}

QList<framework::DataGridColumn> InternalPatientsTable::columns(bool withAiCount) {
    using Align = Qt::Alignment;
    const Align start = Qt::AlignLeft;
    const Align centre = Qt::AlignHCenter;
    auto name =
        column(QStringLiteral("patientName"), QStringLiteral("姓名"), 140, 100, false, start);
    name.frozen = framework::DataGridFrozen::Start;
    name.sortable = false;
    name.movable = false;
    QList<framework::DataGridColumn> out{
        name, column(QStringLiteral("sexName"), QStringLiteral("性别"), 60, 50, true, centre),
        column(QStringLiteral("age"), QStringLiteral("年龄"), 70, 50, true, centre),
        column(QStringLiteral("bedNo"), QStringLiteral("床号"), 70, 50, true, centre),
        column(QStringLiteral("doctorName"), QStringLiteral("医生"), 100, 80, true, start)};
    if (withAiCount) {
        out.append(column(QStringLiteral("aiCount"), QStringLiteral("AI"), 80, 60, true, centre));
    }
    out.append(
        {column(QStringLiteral("patientNo"), QStringLiteral("索引号"), 110, 80, true, start),
         column(QStringLiteral("patIdNo"), QStringLiteral("病案号"), 120, 80, true, start),
         column(QStringLiteral("careLevel"), QStringLiteral("护理"), 70, 50, true, centre),
         column(QStringLiteral("diagnosis"), QStringLiteral("诊断"), 200, 150, false, start),
         column(QStringLiteral("chiefComplaint"), QStringLiteral("主诉"), 200, 150, false, start),
         column(QStringLiteral("visitTime"), QStringLiteral("入院时间"), 120, 100, false, centre)});
    auto action = column(QStringLiteral("action"), QStringLiteral("操作"), 80, 70, false, start);
    action.frozen = framework::DataGridFrozen::End;
    action.sortable = false;
    action.movable = false;
    out.append(action);
    return out;
}

framework::DataGridRow InternalPatientsTable::rowOf(const models::OraPatientProfile& p,
                                                    bool withAiCount) {
    framework::DataGridRow row{
        p.patientName, profileTextOrDash(p.sexName),
        p.ageValid() ? QString::number(p.age()) + QStringLiteral("岁") : QStringLiteral("-"),
        p.bedNoValid() ? *p.bedNo + QStringLiteral("床") : QStringLiteral("-"),
        profileTextOrDash(p.doctorName)};
    if (withAiCount) {
        row.append(QString::number(p.inquiryCount.value_or(0)) + QStringLiteral(" | ") +
                   QString::number(p.recordCount.value_or(0)));
    }
    row.append({profileTextOrDash(p.patientNo), p.patIdNo,
                p.careLevel ? *p.careLevel + QStringLiteral("级") : QStringLiteral("-"),
                profileTextOrDash(p.diagnosis), profileTextOrDash(p.chiefComplaint), p.visitTime(),
                QString()});
    return row;
}

void InternalPatientsTable::setPatients(QList<models::OraPatientProfile> patients) {
    _patients = std::move(patients);
    const bool ai = showsAiCount();
    QList<framework::DataGridRow> rows;
    rows.reserve(_patients.size());
    for (const auto& p : _patients) rows.append(rowOf(p, ai));
    setContent(columns(ai), std::move(rows));
}

}  // namespace client

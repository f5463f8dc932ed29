#include "client/features/patient/internal_patients_table.h"

#include <QString>
#include <optional>
#include <utility>

#include "framework/config/config.h"

namespace client {

namespace {

// The level followed by "级", once: some wards send it whole ("二级"), others bare ("二").
QString careLevelCellText(const std::optional<QString>& level) {
    if (!level) return QStringLiteral("-");
    const QString suffix = QStringLiteral("级");
    return level->endsWith(suffix) ? *level : *level + suffix;
}

}  // namespace

bool InternalPatientsTable::showsAiCount() {
    return framework::Config::appCode == QLatin1String("morvanet_clinical_desktop");
}

QList<framework::DataGridColumn> InternalPatientsTable::columns(bool withAiCount) {
    using Align = Qt::Alignment;
    const Align start = Qt::AlignLeft;
    const Align centre = Qt::AlignHCenter;
    QList<framework::DataGridColumn> out{
        nameColumn(),
        column(QStringLiteral("sexName"), QStringLiteral("性别"), 60, 50, true, centre),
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
    out.append(actionColumn());
    return out;
}

framework::DataGridRow InternalPatientsTable::rowOf(const models::OraPatientProfile& p,
                                                    bool withAiCount) {
    framework::DataGridRow row{
        p.patientName, textOrDash(p.sexName),
        p.ageValid() ? QString::number(p.age()) + QStringLiteral("岁") : QStringLiteral("-"),
        p.bedNoValid() ? *p.bedNo + QStringLiteral("床") : QStringLiteral("-"),
        textOrDash(p.doctorName)};
    if (withAiCount) {
        row.append(QString::number(p.inquiryCount.value_or(0)) + QStringLiteral(" | ") +
                   QString::number(p.recordCount.value_or(0)));
    }
    row.append({textOrDash(p.patientNo), p.patIdNo, careLevelCellText(p.careLevel),
                textOrDash(p.diagnosis), textOrDash(p.chiefComplaint), p.visitTime(), QString()});
    return row;
}

void InternalPatientsTable::setEntries(QList<models::OraPatientProfile> patients) {
    const bool ai = showsAiCount();
    showEntries(std::move(patients), columns(ai),
                [ai](const models::OraPatientProfile& p) { return rowOf(p, ai); });
}

}  // namespace client

#include "models/hospital/ods_patient_diagnosis.h"

#include <QDateTime>

#include "framework/core/json/json_fields.h"
#include "framework/utils/date_utils.h"

namespace models {

namespace {

namespace json = framework::json;

constexpr auto kOdsPatientDiagnosisFields = json::fields<OdsPatientDiagnosis>(
    "OdsPatientDiagnosis", json::required("id", &OdsPatientDiagnosis::id),
    json::required("empi", &OdsPatientDiagnosis::empi),
    json::field("gender", &OdsPatientDiagnosis::gender),
    json::required("age", &OdsPatientDiagnosis::age),
    json::field("visitType", &OdsPatientDiagnosis::visitType),
    json::field("type", &OdsPatientDiagnosis::type),
    json::field("code", &OdsPatientDiagnosis::code),
    json::field("name", &OdsPatientDiagnosis::name),
    json::field("dept", &OdsPatientDiagnosis::dept),
    json::field("serialNumber", &OdsPatientDiagnosis::serialNumber),
    json::field("datetime", &OdsPatientDiagnosis::datetime));

}  // namespace

OdsPatientDiagnosis OdsPatientDiagnosis::fromJson(const framework::Json& j) {
    return kOdsPatientDiagnosisFields.decode(j);
}
framework::Json OdsPatientDiagnosis::toJson() const {
    return kOdsPatientDiagnosisFields.encode(*this);
}

QString OdsPatientDiagnosis::datetimeStr() const {
    if (!datetime) return {};
    return framework::formatDate(QDateTime::fromMSecsSinceEpoch(*datetime),
                                 QStringLiteral("yyyy-MM-dd"));
}

QColor OdsPatientDiagnosis::nameColor() const {
    const QString kind = type.value_or(QString());
    if (kind.contains(QStringLiteral("入院诊断"))) return QColor::fromRgba(0xFF9C27B0);
    if (kind.contains(QStringLiteral("出院诊断"))) return QColor::fromRgba(0xFF4CAF50);
    return QColor::fromRgba(0xFF9E9E9E);
}

}  // namespace models

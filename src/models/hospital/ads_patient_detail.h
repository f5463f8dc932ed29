#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "models/hospital/ads_patient_info.h"
#include "models/hospital/ods_patient_admission.h"
#include "models/hospital/ods_patient_advice.h"
#include "models/hospital/ods_patient_diagnosis.h"
#include "models/hospital/ods_patient_discharge.h"
#include "models/hospital/ods_patient_record.h"

namespace models {

// Everything known of one patient; all six keys are required, empty lists are accepted.
struct AdsPatientDetail {
    AdsPatientInfo info;
    QList<OdsPatientDiagnosis> diagnoses;
    QList<OdsPatientRecord> records;
    QList<OdsPatientAdmission> admissions;
    QList<OdsPatientDischarge> discharges;
    QList<OdsPatientAdvice> advices;

    // Throws framework::JsonTypeError naming the key of a missing or mistyped field.
    static AdsPatientDetail fromJson(const framework::Json& j);
    // Every key in table order, null for an absent value.
    framework::Json toJson() const;
};

}  // namespace models

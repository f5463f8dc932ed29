#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "models/hospital/ads_patient_info.h"
#include "models/hospital/ods_patient_admission.h"

namespace client {

// A stored inquiry dialogue generated from a passage of an admission record. Every key but the
// four texts is required (JsonTypeError naming it); integers take the integer part of any
// number. toJson writes the sixteen keys in wire order, absent texts as null.
struct DwdRecordInquiry {
    qint64 id = -1;
    QString empi;
    qint64 userId = -1;
    qint64 jsonId = -1;
    qint64 flowType = 0;
    qint64 tableId = -1;
    qint64 tableType = 0;
    QString tableProp;
    std::optional<QString> code;
    std::optional<QString> input;
    std::optional<QString> output;
    std::optional<QString> contents;
    qint64 score = 0;
    qint64 status = 0;
    qint64 createTime = 0;
    qint64 updateTime = 0;

    static DwdRecordInquiry fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const DwdRecordInquiry&) const = default;
};

// One admission with its patient; both objects are required.
struct QueryAdmissionRecord {
    models::AdsPatientInfo info;
    models::OdsPatientAdmission admission;

    static QueryAdmissionRecord fromJson(const framework::Json& j);
    framework::Json toJson() const;
};

}  // namespace client

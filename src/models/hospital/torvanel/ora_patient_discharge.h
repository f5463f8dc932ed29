#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "models/hospital/torvanel/ora_timeline_record.h"

namespace models {

// A discharge record of a stay. The condition at discharge travels as "outshopStatus".
struct OraPatientDischarge final : public OraTimelineRecord {
    qint64 id = 0;
    std::optional<qint64> inhospNo;
    std::optional<QString> patIdNo;
    std::optional<QString> patientNo;
    std::optional<QString> outhospNo;
    std::optional<QString> inhospDept;
    std::optional<QString> deptCode;
    std::optional<qint64> inhospAge;
    std::optional<QString> process;
    std::optional<QString> efficacy;
    std::optional<QString> inhospDiagnosis;
    std::optional<QString> outhospDiagnosis;
    std::optional<QString> inhospStatus;
    std::optional<QString> outshopStatus;
    std::optional<QString> outHospOrders;
    std::optional<qint64> serialNo;
    std::optional<QString> recordDoctor;
    std::optional<QString> doctorEmpi;
    std::optional<QString> recordTime;

    QString type() const override;
    QString time() const override;

    // The Markdown text, ending with the record time as "yyyy-MM-dd HH:mm" and a line feed.
    QString formatText() const;
    // Takes the long texts of the full record `other`, absent ones included; ids, numbers,
    // places, doctors and times stay.
    void copyFrom(const OraPatientDischarge& other);

    // Throws framework::JsonTypeError naming the key of a missing or mistyped field.
    static OraPatientDischarge fromJson(const framework::Json& j);
    // Every key in table order, null for an absent value.
    framework::Json toJson() const;
};

}  // namespace models

#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// One medical record of a visit in the operational layer.
struct OdsPatientRecord {
    qint64 id = 0;
    QString empi;
    std::optional<QString> gender;
    qint64 age = 0;
    std::optional<QString> dept;
    std::optional<QString> serialNumber;
    std::optional<QString> firstFollowUp;
    std::optional<QString> chiefComplaint;
    std::optional<QString> hisPresent;
    std::optional<QString> hisPast;
    std::optional<QString> hisSurgical;
    std::optional<QString> hisAllergy;
    std::optional<QString> hisTrauma;
    std::optional<QString> hisMarriage;
    std::optional<QString> hisFamily;
    std::optional<QString> hisInfections;
    std::optional<QString> exaMental;
    std::optional<QString> exaAuxiliary;
    std::optional<QString> orders;
    std::optional<QString> dealWith;
    std::optional<QString> adverseDrugReports;
    std::optional<qint64> recordTime;

    // Throws framework::JsonTypeError naming the key of a missing or mistyped field.
    static OdsPatientRecord fromJson(const framework::Json& j);
    // Every key in table order, null for an absent value.
    framework::Json toJson() const;
};

}  // namespace models

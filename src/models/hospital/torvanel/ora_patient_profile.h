#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "framework/core/json/json_dom_value.h"

namespace models {

// A patient's profile as the client hospital's system keeps it.
struct OraPatientProfile {
    std::optional<qint64> inhospNo;
    QString patIdNo;
    QString patientName;
    std::optional<QString> patientNo;
    std::optional<QString> visitNo;
    std::optional<QString> sexName;
    std::optional<QString> occupation;
    std::optional<QString> birthDate;
    std::optional<qint64> height;
    std::optional<qint64> weight;
    framework::Json bmi;  // a JSON number, null when absent
    std::optional<QString> isInhosp;
    std::optional<QString> inhospDept;
    std::optional<QString> deptCode;
    std::optional<QString> inhospWard;
    std::optional<QString> wardNo;
    std::optional<QString> bedNo;
    std::optional<QString> doctorName;
    std::optional<QString> doctorIndexNo;
    std::optional<QString> primaryDoctorName;
    std::optional<QString> primaryDoctorIndex;
    std::optional<QString> fellowDoctorName;
    std::optional<QString> fellowDoctorIndex;
    std::optional<QString> careLevel;
    std::optional<QString> firstVisitTime;
    std::optional<QString> lastVisitTime;
    std::optional<QString> diagnosis;
    std::optional<QString> chiefComplaint;
    std::optional<qint64> inquiryCount;
    std::optional<qint64> recordCount;

    // lastVisitTime, else firstVisitTime, as "yyyy-MM-dd" ("" without either; an unreadable
    // time as sent).
    QString visitTime() const;
    // Absent or empty: false; a number: true; otherwise only when shorter than 5 characters.
    bool bedNoValid() const;
    // Full years from birthDate to today; 0 without a birth date or with an unreadable one.
    int age() const;
    bool ageValid() const { return age() > 0; }

    // Throws framework::JsonTypeError naming the key of a missing or mistyped field.
    static OraPatientProfile fromJson(const framework::Json& j);
    // The same of a profile in simdjson's tree.
    static OraPatientProfile fromDom(const framework::json::DomValue& v);
    // Every key in table order, null for an absent value.
    framework::Json toJson() const;
};

}  // namespace models

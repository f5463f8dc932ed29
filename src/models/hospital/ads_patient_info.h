#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// The aggregated summary of one patient: counts, scores and times.
struct AdsPatientInfo {
    qint64 id = 0;
    QString empi;
    std::optional<QString> gender;
    std::optional<qint64> age;
    std::optional<QString> dept;
    std::optional<double> score;
    std::optional<qint64> stars;
    std::optional<qint64> visitCount;
    std::optional<QString> diagnosis;
    std::optional<QString> diagnosisCode;
    std::optional<QString> diagnosisDetail;
    std::optional<qint64> recordCount;
    std::optional<qint64> admissionCount;
    std::optional<qint64> dischargeCount;
    std::optional<double> recordScore;
    std::optional<double> admissionScore;
    std::optional<double> dischargeScore;
    std::optional<qint64> inquiryCount;
    std::optional<qint64> automaticScore;
    std::optional<qint64> manualScore;
    std::optional<qint64> earliestTime;
    std::optional<qint64> recentTime;
    std::optional<qint64> createTime;
    std::optional<qint64> updateTime;

    // The summary row's time: recentTime as local "yyyy-MM-dd HH:mm", "/" without one.
    QString earliestTimeStr() const;

    // Throws framework::JsonTypeError naming the key of a missing or mistyped field.
    static AdsPatientInfo fromJson(const framework::Json& j);
    // Every key in table order, null for an absent value.
    framework::Json toJson() const;
};

}  // namespace models

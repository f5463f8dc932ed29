#pragma once

#include <QList>
#include <QString>

#include "framework/core/json/json.h"
#include "models/agent/diagnosis/diagnosis_detail.h"

namespace models {

// The diagnoses and the differential diagnoses (output "DIAGNOSIS").
struct DiagnosisAndDiff {
    QList<DiagnosisDetail> diagnoses;
    QList<DiagnosisDetail> differentialDiagnoses;

    bool isNotEmpty() const { return !diagnoses.isEmpty() || !differentialDiagnoses.isEmpty(); }
    // Both lists as plain text, one "name: description" line each under "诊断建议:" and
    // "鉴别诊断:"; untrimmed, so it ends with "\n" unless both lists are empty.
    QString content() const;

    static DiagnosisAndDiff fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const DiagnosisAndDiff&) const = default;
};

}  // namespace models

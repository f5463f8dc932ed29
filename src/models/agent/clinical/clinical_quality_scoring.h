#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace models {

// The quality score of one property of a clinical record (output
// "CLINICAL_QUALITY_SCORE"). No bound is set on either score.
struct ClinicalQualityScoring {
    qint64 currentScore = 0;
    qint64 criteriaScore = 0;
    QString info;
    QString title;
    QString prop;

    static ClinicalQualityScoring fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const ClinicalQualityScoring&) const = default;
};

}  // namespace models

#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace models {

// The score of a trainee's inquiry.
struct LearnInquiryScoring {
    qint64 score = 0;
    qint64 totalScore = 0;
    QString info;
    QString title;
    QString prop;

    static LearnInquiryScoring fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const LearnInquiryScoring&) const = default;
};

}  // namespace models

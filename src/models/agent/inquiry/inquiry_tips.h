#pragma once

#include <QList>
#include <QString>

#include "framework/core/json/json.h"
#include "models/agent/inquiry/inquiry_advice.h"

namespace models {

// Tips for the inquiry (output "INQUIRY_TIPS").
struct InquiryTips {
    QString info;
    QList<InquiryAdvice> tips;

    static InquiryTips fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const InquiryTips&) const = default;
};

}  // namespace models

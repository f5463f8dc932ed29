#pragma once

#include <QList>

#include "framework/core/json/json.h"
#include "models/agent/inquiry/inquiry_item_status.h"

namespace models {

// How far the inquiry is, in percent (no bound), with its checklist
// (output "INQUIRY_PROGRESS").
struct InquiryProgress {
    qint64 progress = 0;
    QList<InquiryItemStatus> itemStatuses;

    static InquiryProgress fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const InquiryProgress&) const = default;
};

}  // namespace models

#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace models {

// One item of the inquiry checklist.
struct InquiryItemStatus {
    QString item;
    bool finished = false;

    static InquiryItemStatus fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const InquiryItemStatus&) const = default;
};

}  // namespace models

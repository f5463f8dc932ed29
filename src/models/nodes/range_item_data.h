#pragma once

#include "framework/core/json/json.h"

namespace models {

// An inclusive integer range the arithmetic drill draws its operands from; both keys required.
struct RangeItemData {
    qint64 start = 0;
    qint64 end = 0;

    // A fresh uniform draw from start to end, both included. Throws std::invalid_argument when
    // end < start or the range holds more than 2^32 values. For drill operands only.
    qint64 random() const;

    static RangeItemData fromJson(const framework::Json& j);
    framework::Json toJson() const;
};

}  // namespace models

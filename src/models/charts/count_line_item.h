#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace models {

// One point of a daily count series: its position, the day's label and the count.
struct CountLineItem {
    int index = 0;
    QString date;
    int count = 0;

    // Every key is required; numbers are truncated to integers.
    static CountLineItem fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const CountLineItem&) const = default;
};

}  // namespace models

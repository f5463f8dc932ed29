#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace models {

// A check of one medical order (output "ORDER_DETECTION"); level 1 to 3 by rising
// severity, any other value as sent.
struct OrderDetection {
    QString order;
    QString detection;
    qint64 level = 0;

    static OrderDetection fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const OrderDetection&) const = default;
};

}  // namespace models

#pragma once

#include <QList>

#include "framework/core/json/json.h"
#include "models/agent/tms/tms_operation.h"

namespace models {

// TMS operating procedures (output "TMS_OPERATIONS").
struct TmsOperations {
    QList<TmsOperation> operations;

    bool isNotEmpty() const { return !operations.isEmpty(); }
    // The width of one item card in `width` (see cardWidth); not clamped.
    double calculateWidth(double width) const;

    static TmsOperations fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const TmsOperations&) const = default;
};

}  // namespace models

#include "models/agent/tms/tms_operations.h"

#include "framework/core/json/json_fields.h"
#include "models/agent/card_width.h"

namespace models {

namespace json = framework::json;

constexpr auto kTmsOperationsFields = json::fields<TmsOperations>(
    "TmsOperations", json::field("operations", &TmsOperations::operations));

TmsOperations TmsOperations::fromJson(const framework::Json& j) {
    return kTmsOperationsFields.decode(j);
}

framework::Json TmsOperations::toJson() const { return kTmsOperationsFields.encode(*this); }

double TmsOperations::calculateWidth(double width) const {
    return cardWidth(width, operations.size(), 110, 150, -1);
}

}  // namespace models

#include "models/agent/onset/onset_process_details.h"

#include "framework/core/json/json_fields.h"
#include "models/agent/card_width.h"

namespace models {

namespace json = framework::json;

constexpr auto kOnsetProcessDetailsFields = json::fields<OnsetProcessDetails>(
    "OnsetProcessDetails", json::field("details", &OnsetProcessDetails::details));

OnsetProcessDetails OnsetProcessDetails::fromJson(const framework::Json& j) {
    return kOnsetProcessDetailsFields.decode(j);
}

framework::Json OnsetProcessDetails::toJson() const {
    return kOnsetProcessDetailsFields.encode(*this);
}

double OnsetProcessDetails::calculateWidth(double width) const {
    return cardWidth(width, details.size(), 110, 400, width - 110);
}

}  // namespace models

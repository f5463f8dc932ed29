#include "models/agent/treatment/physical_therapies.h"

#include "framework/core/json/json_fields.h"
#include "models/agent/card_width.h"

namespace models {

namespace json = framework::json;

constexpr auto kPhysicalTherapiesFields = json::fields<PhysicalTherapies>(
    "PhysicalTherapies", json::field("therapies", &PhysicalTherapies::therapies));

PhysicalTherapies PhysicalTherapies::fromJson(const framework::Json& j) {
    return kPhysicalTherapiesFields.decode(j);
}

framework::Json PhysicalTherapies::toJson() const { return kPhysicalTherapiesFields.encode(*this); }

double PhysicalTherapies::calculateWidth(double width) const {
    return cardWidth(width, therapies.size(), 110, 400, width - 110);
}

}  // namespace models

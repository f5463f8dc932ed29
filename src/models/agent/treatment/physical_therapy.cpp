#include "models/agent/treatment/physical_therapy.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kPhysicalTherapyFields =
    json::fields<PhysicalTherapy>("PhysicalTherapy", json::required("name", &PhysicalTherapy::name),
                                  json::field("params", &PhysicalTherapy::params),
                                  json::field("frequency", &PhysicalTherapy::frequency),
                                  json::field("duration", &PhysicalTherapy::duration),
                                  json::field("instructions", &PhysicalTherapy::instructions),
                                  json::field("description", &PhysicalTherapy::description),
                                  json::field("notes", &PhysicalTherapy::notes),
                                  json::field("references", &PhysicalTherapy::references));

PhysicalTherapy PhysicalTherapy::fromJson(const framework::Json& j) {
    return kPhysicalTherapyFields.decode(j);
}

framework::Json PhysicalTherapy::toJson() const { return kPhysicalTherapyFields.encode(*this); }

}  // namespace models

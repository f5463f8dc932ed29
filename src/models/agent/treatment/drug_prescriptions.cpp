#include "models/agent/treatment/drug_prescriptions.h"

#include "framework/core/json/json_fields.h"
#include "models/agent/card_width.h"

namespace models {

namespace json = framework::json;

constexpr auto kDrugPrescriptionsFields = json::fields<DrugPrescriptions>(
    "DrugPrescriptions", json::field("prescriptions", &DrugPrescriptions::prescriptions));

DrugPrescriptions DrugPrescriptions::fromJson(const framework::Json& j) {
    return kDrugPrescriptionsFields.decode(j);
}

framework::Json DrugPrescriptions::toJson() const { return kDrugPrescriptionsFields.encode(*this); }

double DrugPrescriptions::calculateWidth(double width) const {
    return cardWidth(width, prescriptions.size(), 110, 300, width - 110);
}

}  // namespace models

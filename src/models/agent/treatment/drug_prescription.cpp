#include "models/agent/treatment/drug_prescription.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kDrugPrescriptionFields = json::fields<DrugPrescription>(
    "DrugPrescription", json::required("name", &DrugPrescription::name),
    json::field("dosage", &DrugPrescription::dosage),
    json::field("frequency", &DrugPrescription::frequency),
    json::field("duration", &DrugPrescription::duration),
    json::field("route", &DrugPrescription::route),
    json::field("instructions", &DrugPrescription::instructions),
    json::field("sideEffects", &DrugPrescription::sideEffects),
    json::field("notes", &DrugPrescription::notes),
    json::field("references", &DrugPrescription::references));

DrugPrescription DrugPrescription::fromJson(const framework::Json& j) {
    return kDrugPrescriptionFields.decode(j);
}

framework::Json DrugPrescription::toJson() const { return kDrugPrescriptionFields.encode(*this); }

}  // namespace models

#include "models/agent/clinical/clinical_section.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kClinicalSectionFields = json::fields<ClinicalSection>(
    "ClinicalSection", json::required("content", &ClinicalSection::content),
    json::required("schemaName", &ClinicalSection::schemaName),
    json::field("advices", &ClinicalSection::advices));

void ClinicalSection::readInto(const framework::Json& j, std::string_view record,
                               ClinicalSection& into) {
    json::expectObject(j, record);
    kClinicalSectionFields.decodeInto(j, into);
}

framework::Json ClinicalSection::toJson() const { return kClinicalSectionFields.encode(*this); }

}  // namespace models

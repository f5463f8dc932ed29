#include "models/agent/record/record_generate_fields.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kRecordGenerateFieldsFields = json::fields<RecordGenerateFields>(
    "RecordGenerateFields", json::field("fields", &RecordGenerateFields::fields));

RecordGenerateFields RecordGenerateFields::fromJson(const framework::Json& j) {
    return kRecordGenerateFieldsFields.decode(j);
}

framework::Json RecordGenerateFields::toJson() const {
    return kRecordGenerateFieldsFields.encode(*this);
}

}  // namespace models

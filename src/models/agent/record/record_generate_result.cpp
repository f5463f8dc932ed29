#include "models/agent/record/record_generate_result.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kRecordGenerateResultFields = json::fields<RecordGenerateResult>(
    "RecordGenerateResult", json::required("title", &RecordGenerateResult::title),
    json::required("content", &RecordGenerateResult::content),
    json::field("references", &RecordGenerateResult::references));

RecordGenerateResult RecordGenerateResult::fromJson(const framework::Json& j) {
    return kRecordGenerateResultFields.decode(j);
}

framework::Json RecordGenerateResult::toJson() const {
    return kRecordGenerateResultFields.encode(*this);
}

}  // namespace models

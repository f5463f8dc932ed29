#include "models/agent/record/record_generate_results.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kRecordGenerateResultsFields = json::fields<RecordGenerateResults>(
    "RecordGenerateResults", json::field("results", &RecordGenerateResults::results));

RecordGenerateResults RecordGenerateResults::fromJson(const framework::Json& j) {
    return kRecordGenerateResultsFields.decode(j);
}

framework::Json RecordGenerateResults::toJson() const {
    return kRecordGenerateResultsFields.encode(*this);
}

}  // namespace models

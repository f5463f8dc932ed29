#include "models/agent/record/record_processed_result.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kRecordProcessedResultFields = json::fields<RecordProcessedResult>(
    "RecordProcessedResult", json::required("needProcess", &RecordProcessedResult::needProcess),
    json::required("content", &RecordProcessedResult::content));

RecordProcessedResult RecordProcessedResult::fromJson(const framework::Json& j) {
    return kRecordProcessedResultFields.decode(j);
}

framework::Json RecordProcessedResult::toJson() const {
    return kRecordProcessedResultFields.encode(*this);
}

}  // namespace models

#include "models/agent/learn/case_scoring_record.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kCaseScoringRecordFields = json::fields<CaseScoringRecord>(
    "CaseScoringRecord", json::required("summary", &CaseScoringRecord::summary),
    json::required("directoryList", &CaseScoringRecord::directoryList));

CaseScoringRecord CaseScoringRecord::fromJson(const framework::Json& j) {
    return kCaseScoringRecordFields.decode(j);
}

framework::Json CaseScoringRecord::toJson() const { return kCaseScoringRecordFields.encode(*this); }

}  // namespace models

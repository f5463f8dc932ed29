#include "models/agent/learn/case_five_identify_scoring_record.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kCaseFiveIdentifyScoringRecordFields = json::fields<CaseFiveIdentifyScoringRecord>(
    "CaseFiveIdentifyScoringRecord", json::required("score", &CaseFiveIdentifyScoringRecord::score),
    json::required("tipRecords", &CaseFiveIdentifyScoringRecord::tipRecords),
    json::required("recommendRecords", &CaseFiveIdentifyScoringRecord::recommendRecords));

CaseFiveIdentifyScoringRecord CaseFiveIdentifyScoringRecord::fromJson(const framework::Json& j) {
    return kCaseFiveIdentifyScoringRecordFields.decode(j);
}

framework::Json CaseFiveIdentifyScoringRecord::toJson() const {
    return kCaseFiveIdentifyScoringRecordFields.encode(*this);
}

}  // namespace models

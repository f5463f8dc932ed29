#include "models/agent/learn/learn_inquiry_record.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kLearnInquiryRecordFields = json::fields<LearnInquiryRecord>(
    "LearnInquiryRecord", json::required("recordList", &LearnInquiryRecord::recordList),
    json::required("diagnosisList", &LearnInquiryRecord::diagnosisList));

LearnInquiryRecord LearnInquiryRecord::fromJson(const framework::Json& j) {
    return kLearnInquiryRecordFields.decode(j);
}

framework::Json LearnInquiryRecord::toJson() const {
    return kLearnInquiryRecordFields.encode(*this);
}

}  // namespace models

#include "models/agent/learn/learn_inquiry_scoring.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kLearnInquiryScoringFields = json::fields<LearnInquiryScoring>(
    "LearnInquiryScoring", json::required("score", &LearnInquiryScoring::score),
    json::required("totalScore", &LearnInquiryScoring::totalScore),
    json::required("info", &LearnInquiryScoring::info),
    json::required("title", &LearnInquiryScoring::title),
    json::required("prop", &LearnInquiryScoring::prop));

LearnInquiryScoring LearnInquiryScoring::fromJson(const framework::Json& j) {
    return kLearnInquiryScoringFields.decode(j);
}

framework::Json LearnInquiryScoring::toJson() const {
    return kLearnInquiryScoringFields.encode(*this);
}

}  // namespace models

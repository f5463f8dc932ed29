#include "models/research/research_statistic.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kResearchStatisticFields = json::fields<ResearchStatistic>(
    "ResearchStatistic", json::field("projectCount", &ResearchStatistic::projectCount),
    json::field("groupCount", &ResearchStatistic::groupCount),
    json::field("subjectCount", &ResearchStatistic::subjectCount),
    json::field("deviceCount", &ResearchStatistic::deviceCount),
    json::field("quizCount", &ResearchStatistic::quizCount),
    json::field("summaryCount", &ResearchStatistic::summaryCount),
    json::field("groupIds", &ResearchStatistic::groupIds),
    json::required("quizLineItems", &ResearchStatistic::quizLineItems),
    json::required("summaryLineItems", &ResearchStatistic::summaryLineItems));

ResearchStatistic ResearchStatistic::fromJson(const framework::Json& j) {
    return kResearchStatisticFields.decode(j);
}

framework::Json ResearchStatistic::toJson() const { return kResearchStatisticFields.encode(*this); }

}  // namespace models

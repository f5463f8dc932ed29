#include "research/models/research_statistic.h"

#include "framework/core/json/json_fields.h"

namespace research {

namespace {

namespace json = framework::json;

constexpr auto kResearchStatisticFields = json::fields<ResearchStatistic>(
    "ResearchStatistic", json::required("projectCount", &ResearchStatistic::projectCount),
    json::required("groupCount", &ResearchStatistic::groupCount),
    json::required("subjectCount", &ResearchStatistic::subjectCount),
    json::required("deviceCount", &ResearchStatistic::deviceCount),
    json::required("quizCount", &ResearchStatistic::quizCount),
    json::required("summaryCount", &ResearchStatistic::summaryCount),
    json::field("groupIds", &ResearchStatistic::groupIds),
    json::required("quizLineItems", &ResearchStatistic::quizLineItems),
    json::required("summaryLineItems", &ResearchStatistic::summaryLineItems));

}  // namespace

ResearchStatistic ResearchStatistic::fromJson(const framework::Json& j) {
    return kResearchStatisticFields.decode(j);
}

framework::Json ResearchStatistic::toJson() const { return kResearchStatisticFields.encode(*this); }

}  // namespace research

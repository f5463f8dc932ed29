#include "research/models/research_project_detail.h"

#include "framework/core/json/json_fields.h"

namespace research {

namespace json = framework::json;

namespace {

constexpr auto kResearchProjectDetailFields = json::fields<ResearchProjectDetail>(
    "ResearchProjectDetail", json::required("id", &ResearchProjectDetail::id),
    json::required("name", &ResearchProjectDetail::name),
    json::required("description", &ResearchProjectDetail::description),
    json::field("dutyMode", &ResearchProjectDetail::dutyMode),
    json::required("researchGroup", &ResearchProjectDetail::researchGroup),
    json::required("startTime", &ResearchProjectDetail::startTime),
    json::required("endTime", &ResearchProjectDetail::endTime));

}  // namespace

ResearchProjectDetail ResearchProjectDetail::fromJson(const framework::Json& j) {
    return kResearchProjectDetailFields.decode(j);
}

framework::Json ResearchProjectDetail::toJson() const {
    return kResearchProjectDetailFields.encode(*this);
}

}  // namespace research

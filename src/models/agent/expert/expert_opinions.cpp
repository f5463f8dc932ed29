#include "models/agent/expert/expert_opinions.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kExpertOpinionsFields = json::fields<ExpertOpinions>(
    "ExpertOpinions", json::required("expertsAndOpinions", &ExpertOpinions::expertsAndOpinions));

ExpertOpinions ExpertOpinions::fromJson(const framework::Json& j) {
    return kExpertOpinionsFields.decode(j);
}

framework::Json ExpertOpinions::toJson() const { return kExpertOpinionsFields.encode(*this); }

}  // namespace models

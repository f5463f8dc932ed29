#include "models/agent/data/goal_achieved.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kGoalAchievedFields =
    json::fields<GoalAchieved>("GoalAchieved", json::required("goal", &GoalAchieved::goal));

GoalAchieved GoalAchieved::fromJson(const framework::Json& j) {
    return kGoalAchievedFields.decode(j);
}

framework::Json GoalAchieved::toJson() const { return kGoalAchievedFields.encode(*this); }

}  // namespace models

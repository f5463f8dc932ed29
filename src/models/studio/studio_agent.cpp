#include "models/studio/studio_agent.h"

#include "framework/core/json/json_fields.h"
#include "framework/utils/date_utils.h"

namespace models {

namespace json = framework::json;

constexpr auto kStudioAgentFields = json::fields<StudioAgent>(
    "StudioAgent", json::required("id", &StudioAgent::id),
    json::required("userId", &StudioAgent::userId),
    json::required("projectId", &StudioAgent::projectId),
    json::required("templateId", &StudioAgent::templateId),
    json::required("name", &StudioAgent::name),
    json::required("description", &StudioAgent::description),
    json::field("icon", &StudioAgent::icon), json::required("iconData", &StudioAgent::iconData),
    json::required("type", &StudioAgent::type), json::required("official", &StudioAgent::official),
    json::required("status", &StudioAgent::status),
    json::required("subscribe", &StudioAgent::subscribe),
    json::required("review", &StudioAgent::review),
    json::required("timerId", &StudioAgent::timerId),
    json::field("triggers", &StudioAgent::triggers),
    json::required("intervalTime", &StudioAgent::intervalTime),
    json::required("createTime", &StudioAgent::createTime),
    json::required("updateTime", &StudioAgent::updateTime));

QString StudioAgent::createTimeStr() const { return framework::formatTime(createTime); }

StudioAgent StudioAgent::fromJson(const framework::Json& j) { return kStudioAgentFields.decode(j); }

framework::Json StudioAgent::toJson() const { return kStudioAgentFields.encode(*this); }

}  // namespace models

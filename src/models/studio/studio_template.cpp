#include "models/studio/studio_template.h"

#include "framework/core/json/json_fields.h"
#include "framework/utils/date_utils.h"

namespace models {

namespace json = framework::json;

constexpr auto kStudioTemplateFields = json::fields<StudioTemplate>(
    "StudioTemplate", json::required("id", &StudioTemplate::id),
    json::required("userId", &StudioTemplate::userId),
    json::required("name", &StudioTemplate::name),
    json::required("description", &StudioTemplate::description),
    json::field("config", &StudioTemplate::config),
    json::required("projectId", &StudioTemplate::projectId),
    json::required("jsonId", &StudioTemplate::jsonId),
    json::required("flowType", &StudioTemplate::flowType),
    json::required("type", &StudioTemplate::type), json::required("key", &StudioTemplate::key),
    json::required("status", &StudioTemplate::status),
    json::required("createTime", &StudioTemplate::createTime),
    json::required("updateTime", &StudioTemplate::updateTime));

QString StudioTemplate::flowId() const {
    return QString::number(jsonId) + QLatin1Char('_') + QString::number(id);
}

QString StudioTemplate::createTimeStr() const { return framework::formatTime(createTime); }

StudioTemplate StudioTemplate::fromJson(const framework::Json& j) {
    return kStudioTemplateFields.decode(j);
}

framework::Json StudioTemplate::toJson() const { return kStudioTemplateFields.encode(*this); }

}  // namespace models

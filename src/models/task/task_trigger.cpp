#include "models/task/task_trigger.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kTaskTriggerFields = json::fields<TaskTrigger>(
    "TaskTrigger", json::required("id", &TaskTrigger::id),
    json::required("name", &TaskTrigger::name),
    json::required("description", &TaskTrigger::description),
    json::required("key", &TaskTrigger::key), json::required("status", &TaskTrigger::status),
    json::required("productLine", &TaskTrigger::productLine),
    json::required("intervalTime", &TaskTrigger::intervalTime),
    json::required("createTime", &TaskTrigger::createTime),
    json::required("updateTime", &TaskTrigger::updateTime));

TaskTrigger TaskTrigger::fromJson(const framework::Json& j) { return kTaskTriggerFields.decode(j); }

framework::Json TaskTrigger::toJson() const { return kTaskTriggerFields.encode(*this); }

}  // namespace models

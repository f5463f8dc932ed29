#include "models/task/task_timer.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kTaskTimerFields = json::fields<TaskTimer>(
    "TaskTimer", json::required("id", &TaskTimer::id), json::required("name", &TaskTimer::name),
    json::required("cron", &TaskTimer::cron),
    json::required("description", &TaskTimer::description),
    json::required("status", &TaskTimer::status),
    json::required("productLine", &TaskTimer::productLine),
    json::required("type", &TaskTimer::type),
    json::required("lastExecuteTime", &TaskTimer::lastExecuteTime),
    json::required("nextExecuteTime", &TaskTimer::nextExecuteTime),
    json::required("createTime", &TaskTimer::createTime),
    json::required("updateTime", &TaskTimer::updateTime));

TaskTimer TaskTimer::fromJson(const framework::Json& j) { return kTaskTimerFields.decode(j); }

framework::Json TaskTimer::toJson() const { return kTaskTimerFields.encode(*this); }

}  // namespace models

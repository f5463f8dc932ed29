#include "client/data/models/task_schedule_log.h"

#include "framework/core/json/json_fields.h"

namespace client {

namespace {

namespace json = framework::json;

constexpr auto kTaskScheduleLogFields = json::fields<TaskScheduleLog>(
    "TaskScheduleLog", json::required("anotherDay", &TaskScheduleLog::anotherDay),
    json::required("dateLog", &TaskScheduleLog::dateLog),
    json::required("logs", &TaskScheduleLog::logs));

}  // namespace

TaskScheduleLog TaskScheduleLog::fromJson(const framework::Json& j) {
    return kTaskScheduleLogFields.decode(j);
}

framework::Json TaskScheduleLog::toJson() const { return kTaskScheduleLogFields.encode(*this); }

}  // namespace client

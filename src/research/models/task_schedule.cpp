#include "research/models/task_schedule.h"

#include "framework/core/json/json_fields.h"
#include "framework/utils/date_utils.h"

namespace research {

namespace json = framework::json;

namespace {

constexpr auto kTaskScheduleFields =
    json::fields<TaskSchedule>("TaskSchedule", json::required("id", &TaskSchedule::id),
                               json::required("userId", &TaskSchedule::userId),
                               json::required("projectId", &TaskSchedule::projectId),
                               json::required("groupId", &TaskSchedule::groupId),
                               json::required("jsonId", &TaskSchedule::jsonId),
                               json::required("flowType", &TaskSchedule::flowType),
                               json::required("nodeId", &TaskSchedule::nodeId),
                               json::required("ruleConfig", &TaskSchedule::ruleConfig),
                               json::required("type", &TaskSchedule::type),
                               json::required("productLine", &TaskSchedule::productLine),
                               json::required("status", &TaskSchedule::status),
                               json::field("timeType", &TaskSchedule::timeType),
                               json::field("executeType", &TaskSchedule::executeType),
                               json::required("activeStartTime", &TaskSchedule::activeStartTime),
                               json::required("activeEndTime", &TaskSchedule::activeEndTime),
                               json::required("intervalTime", &TaskSchedule::intervalTime),
                               json::required("planStartDay", &TaskSchedule::planStartDay),
                               json::required("planEndDay", &TaskSchedule::planEndDay),
                               json::required("total", &TaskSchedule::total),
                               json::required("startTime", &TaskSchedule::startTime),
                               json::required("endTime", &TaskSchedule::endTime),
                               json::required("pushEnable", &TaskSchedule::pushEnable),
                               json::required("resetTime", &TaskSchedule::resetTime),
                               json::required("createTime", &TaskSchedule::createTime),
                               json::required("updateTime", &TaskSchedule::updateTime),
                               json::field("resetIntervalTime", &TaskSchedule::resetIntervalTime),
                               json::field("resetIntervalUnit", &TaskSchedule::resetIntervalUnit),
                               json::field("userSubject", &TaskSchedule::userSubject),
                               json::field("valid", &TaskSchedule::valid));

constexpr auto kTaskScheduleQueryResFields = json::fields<TaskScheduleQueryRes>(
    "TaskScheduleQueryRes", json::field("taskConfig", &TaskScheduleQueryRes::taskConfig),
    json::field("pushConfig", &TaskScheduleQueryRes::pushConfig));

}  // namespace

TaskSchedule TaskSchedule::fromJson(const framework::Json& j) {
    return kTaskScheduleFields.decode(j);
}

framework::Json TaskSchedule::toJson() const { return kTaskScheduleFields.encode(*this); }

QString TaskSchedule::updateTimeStr() const { return framework::formatTime(updateTime); }

TaskScheduleQueryRes TaskScheduleQueryRes::fromJson(const framework::Json& j) {
    return kTaskScheduleQueryResFields.decode(j);
}

framework::Json TaskScheduleQueryRes::toJson() const {
    return kTaskScheduleQueryResFields.encode(*this);
}

}  // namespace research

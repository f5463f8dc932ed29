#include "research/models/task_rule_config.h"

#include "framework/core/json/json_fields.h"

namespace research {

namespace json = framework::json;

namespace {

constexpr auto kTaskRuleConfigFields = json::fields<TaskRuleConfig>(
    "TaskRuleConfig", json::field("timeType", &TaskRuleConfig::timeType),
    json::field("executeType", &TaskRuleConfig::executeType),
    json::field("aliveTime", &TaskRuleConfig::aliveTime),
    json::field("total", &TaskRuleConfig::total),
    json::field("staticTimes", &TaskRuleConfig::staticTimes));

}  // namespace

TaskRuleConfig TaskRuleConfig::fromJson(const framework::Json& j) {
    return kTaskRuleConfigFields.decode(j);
}

framework::Json TaskRuleConfig::toJson() const { return kTaskRuleConfigFields.encode(*this); }

}  // namespace research

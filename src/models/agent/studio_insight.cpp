#include "models/agent/studio_insight.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;
using S = StudioInsight;

constexpr auto kStudioInsightFields = json::fields<S>(
    "StudioInsight", json::field("id", &S::id), json::field("text", &S::text),
    json::field("createTime", &S::createTime), json::field("title", &S::title),
    json::field("jsonId", &S::jsonId), json::field("flowType", &S::flowType),
    json::field("img", &S::img), json::required("userId", &S::userId),
    json::field("startTime", &S::startTime), json::field("endTime", &S::endTime),
    json::field("product", &S::product), json::field("agentId", &S::agentId),
    json::field("triggerId", &S::triggerId), json::field("input", &S::input),
    json::field("output", &S::output), json::field("message", &S::message),
    json::required("updateTime", &S::updateTime), json::field("userInfo", &S::userInfo));

QString StudioInsight::content() const {
    if (output && !output->isEmpty()) return *output;
    return QStringLiteral("暂无内容");
}

StudioInsight StudioInsight::fromJson(const framework::Json& j) {
    return kStudioInsightFields.decode(j);
}

framework::Json StudioInsight::toJson() const { return kStudioInsightFields.encode(*this); }

}  // namespace models

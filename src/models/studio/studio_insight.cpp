#include "models/studio/studio_insight.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;
using S = StudioInsight;

constexpr auto kStudioInsightFields =
    json::fields<S>("StudioInsight", json::field("id", &S::id), json::field("text", &S::text),
                    json::field("createTime", &S::createTime), json::field("title", &S::title),
                    json::field("jsonId", &S::jsonId), json::field("flowType", &S::flowType),
                    json::field("img", &S::img), json::required("userId", &S::userId),
                    json::field("startTime", &S::startTime), json::field("endTime", &S::endTime),
                    json::field("product", &S::product), json::field("agentId", &S::agentId),
                    json::field("triggerId", &S::triggerId), json::field("input", &S::input),
                    json::field("output", &S::output), json::field("message", &S::message),
                    json::required("updateTime", &S::updateTime));

QString StudioInsight::content() const {
    if (output && !output->isEmpty()) return *output;
    return QStringLiteral("暂无内容");
}

StudioInsight StudioInsight::fromJson(const framework::Json& j) {
    StudioInsight insight = kStudioInsightFields.decode(j);
    // Only the shown part of the author is read, so the rest of the account never enters memory.
    if (const auto it = j.find("userInfo"); it != j.end() && !it->is_null()) {
        if (!it->is_object()) throw framework::JsonTypeError("userInfo", "expected object");
        framework::UserInfo author;
        author.userId = framework::json::optInt(*it, "userId").value_or(author.userId);
        author.nickName = framework::json::optString(*it, "nickName").value_or(QString());
        author.avatarUrl = framework::json::optString(*it, "avatarUrl").value_or(QString());
        insight.userInfo = std::move(author);
    }
    return insight;
}

framework::Json StudioInsight::toJson() const {
    framework::Json out = kStudioInsightFields.encode(*this);
    out["userInfo"] = userInfo ? userInfo->publicProfileJson() : framework::Json();
    return out;
}

}  // namespace models

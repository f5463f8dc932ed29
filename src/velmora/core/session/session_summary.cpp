#include "velmora/core/session/session_summary.h"

namespace velmora {

using framework::Json;
namespace json = framework::json;

SessionSummary SessionSummary::fromJson(const Json& j) {
    json::expectObject(j, "SessionSummary");
    return {json::requireWholeInt(j, "messageCount"), json::requireWholeInt(j, "userMessageCount"),
            json::requireWholeInt(j, "assistantMessageCount"),
            json::requireWholeInt(j, "toolUseCount")};
}

Json SessionSummary::toJson() const {
    return Json{{"messageCount", messageCount},
                {"userMessageCount", userMessageCount},
                {"assistantMessageCount", assistantMessageCount},
                {"toolUseCount", toolUseCount}};
}

QString SessionSummary::toString() const {
    return QStringLiteral("SessionSummary(messages: %1, user: %2, assistant: %3, tools: %4)")
        .arg(messageCount)
        .arg(userMessageCount)
        .arg(assistantMessageCount)
        .arg(toolUseCount);
}

}  // namespace velmora

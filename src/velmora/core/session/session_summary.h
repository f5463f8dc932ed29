#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace velmora {

// The message counts of a session.
struct SessionSummary {
    qint64 messageCount = 0;
    qint64 userMessageCount = 0;
    qint64 assistantMessageCount = 0;
    qint64 toolUseCount = 0;

    // Needs all four keys with whole-number values; throws JsonTypeError naming the key.
    static SessionSummary fromJson(const framework::Json& j);
    framework::Json toJson() const;
    // "SessionSummary(messages: n, user: n, assistant: n, tools: n)".
    QString toString() const;

    bool operator==(const SessionSummary&) const = default;
};

}  // namespace velmora

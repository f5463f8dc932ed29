#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace velmora {

// One executed tool call of a chat, as the debug panel lists it.
struct ToolCallRecord {
    QString id;  // the tool call id
    QString toolName = QStringLiteral("unknown");
    // The parsed arguments (an object); {"raw_arguments": <text>} when they did not parse.
    framework::Json input = framework::Json::object();
    std::optional<QString> output;  // none when the call threw or never ran
    std::optional<QString> error;
    QDateTime timestamp;  // local time
    bool isSuccess = false;
    // The tool message that answered the call: servers may reuse call ids across turns.
    std::optional<QString> messageId;

    // Every key, nulls included; the timestamp as local ISO-8601 text.
    framework::Json toJson() const;
    // For logs: "ToolCallRecord(id: …, toolName: …, input: …, output: <first 50 characters>...,
    // error: …, timestamp: …, isSuccess: …)", absent values as "null".
    QString toString() const;

    bool operator==(const ToolCallRecord&) const = default;
};

}  // namespace velmora

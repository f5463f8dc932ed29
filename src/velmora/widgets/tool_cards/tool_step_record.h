#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace velmora {

struct ChatMessage;
struct ToolCallRecord;

// The display record of one step of the tool-call timeline, resolved from its tool message and
// the call's record in the chat's tool-call history (none for older or restored chats: the
// message's metadata and content then stand in). Plain data.
struct _ToolRecord {
    QString toolName;
    QString displayName;
    QString argsDisplay;
    QString resultSummary;
    std::optional<framework::Json> input;
    QString rawOutput;
    bool isSuccess = true;
    QString messageId;
    std::optional<QString> skillName;

    // "调用参数\n" and the input as JSON (two-space indent) and a blank line when the input is a
    // non-empty object, then "返回内容\n" and the raw output.
    QString technicalDetails() const;

    bool operator==(const _ToolRecord&) const = default;
};

_ToolRecord _resolveRecord(const ChatMessage& message, const ToolCallRecord* call);

}  // namespace velmora

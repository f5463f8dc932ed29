#include "velmora/widgets/tool_cards/tool_step_record.h"

#include "framework/core/json/value_text.h"
#include "velmora/records/chat_message.h"
#include "velmora/records/tool_call_record.h"
#include "velmora/widgets/tool_cards/tool_display_helpers.h"
#include "velmora/widgets/tool_cards/tool_message_timeline_card_detail.h"

namespace velmora {

namespace {

using framework::Json;
using framework::json::memberOrNull;

std::optional<QString> stringAt(const Json& map, std::string_view key) {
    const Json& value = memberOrNull(map, key);
    if (!value.is_string()) return std::nullopt;
    return value.get<QString>();
}

}  // namespace

QString _ToolRecord::technicalDetails() const {
    QString text;
    if (input && input->is_object() && !input->empty())
        text = QStringLiteral("调用参数\n") + QString::fromStdString(input->dump(2)) +
               QStringLiteral("\n\n");
    return text + QStringLiteral("返回内容\n") + rawOutput;
}

_ToolRecord _resolveRecord(const ChatMessage& message, const ToolCallRecord* call) {
    static const Json none;
    const Json& metadata = message.metadata ? *message.metadata : none;
    _ToolRecord r;
    if (call) {
        r.toolName = call->toolName;
        r.isSuccess = call->isSuccess;
        r.input = call->input;
    } else {
        const std::optional<QString> named = stringAt(metadata, "toolName");
        r.toolName = named ? *named : _inferToolName(message);
        r.isSuccess = memberOrNull(metadata, "error") != Json(true) &&
                      !message.content.startsWith(QStringLiteral("Tool "));
    }
    if (ToolDisplayHelpers::isSkill(r.toolName))
        r.skillName = r.input ? stringAt(*r.input, "name").value_or(QString()) : QString();
    const Json args = r.input ? *r.input : Json::object();
    r.displayName = ToolDisplayHelpers::displayName(r.toolName);
    r.argsDisplay = ToolDisplayHelpers::argsDisplay(r.toolName, args);
    r.resultSummary = _resultSummary(message.content, r.toolName, stringAt(metadata, "toolTitle"));
    r.rawOutput = message.content;
    r.messageId = message.id;
    return r;
}

}  // namespace velmora

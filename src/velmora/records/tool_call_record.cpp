#include "velmora/records/tool_call_record.h"

#include "framework/core/json/json_text_form.h"
#include "velmora/records/local_date_time.h"

namespace velmora {

using framework::Json;

Json ToolCallRecord::toJson() const {
    return Json{{"id", id},
                {"toolName", toolName},
                {"input", input},
                {"output", framework::json::orNull(output)},
                {"error", framework::json::orNull(error)},
                {"timestamp", toIsoLocal(timestamp)},
                {"isSuccess", isSuccess},
                {"messageId", framework::json::orNull(messageId)}};
}

QString ToolCallRecord::toString() const {
    const QString null = QStringLiteral("null");
    return QStringLiteral("ToolCallRecord(id: ") + id + QStringLiteral(", toolName: ") + toolName +
           QStringLiteral(", input: ") + framework::json::textForm(input) +
           QStringLiteral(", output: ") + (output ? output->left(50) : null) +
           QStringLiteral("..., error: ") + error.value_or(null) + QStringLiteral(", timestamp: ") +
           toLocalDateTimeText(timestamp) + QStringLiteral(", isSuccess: ") +
           (isSuccess ? QStringLiteral("true") : QStringLiteral("false")) + QLatin1Char(')');
}

}  // namespace velmora

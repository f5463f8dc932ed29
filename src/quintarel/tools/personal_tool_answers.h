#pragma once

#include <QString>

#include "framework/core/json/json.h"
#include "velmora/core/tool/tool_execution_result.h"

namespace quintarel {

struct ScanResult;

// The answers the personal-agent tools share.

// A plain result (no error flag) with `extra` as its metadata entries.
velmora::ToolExecutionResult plainAnswer(const QString& title, const QString& output,
                                         framework::Json extra = framework::Json::object());

// The text in double quotation marks, as the answers cite names and keywords.
QString inQuotes(const QString& text);

// A text the memory scanner refused: title "安全检查未通过", the scanner's reason, and
// "error": "security_rejected" with the layer's name.
velmora::ToolExecutionResult memorySecurityResult(const ScanResult& scan);

}  // namespace quintarel

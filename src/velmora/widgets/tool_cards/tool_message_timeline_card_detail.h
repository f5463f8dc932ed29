#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace velmora {

struct ChatMessage;

// The text rules of the tool-call timeline card: result summaries and the tool id inferred from
// an output. Pure functions that read nothing but their arguments and never fail; malformed JSON
// falls back to the plain-text rules.

// The one-line summary of a tool message's content for the tool `toolId`; `title` is the result
// title of the call, used by the knowledge-library tools when nothing else fits. The built-in
// tools' own English lines ("Found 3 files matching pattern: …", "File written: …") are shown in
// Chinese; the content itself, which the model reads, is left as it is.
QString _resultSummary(const QString& content, const QString& toolId,
                       const std::optional<QString>& title);
// The first line that is not blank, trimmed; the whole text trimmed when there is none.
QString _firstLine(const QString& text);
// "已返回 n 条结果" or "已返回结构化结果（n 个字段）" of a text that begins with "[" or "{";
// "已返回结构化结果" when it is not valid JSON or an object without named keys; none for other
// texts. Reads only the top level and builds no document.
std::optional<QString> _jsonSummary(const QString& text);
// "已加载 " and the size, with the number of "<file>" blocks when there are any.
QString _skillResultSummary(const QString& text);
// The summary of a knowledge-library tool's JSON result, else the title or the first line.
QString _zareveResultSummary(const QString& text, const QString& toolId,
                             const std::optional<QString>& title);
// The texts of a pipeline job's "stage" and "status" values; none for values not in the table.
std::optional<QString> _zarevePipelineStage(const framework::Json& value);
std::optional<QString> _zarevePipelineStatus(const framework::Json& value);
// The tool id of a tool message that names none, from its content; "tool" at worst.
QString _inferToolName(const ChatMessage& message);
// The knowledge-library tool whose result keys the content holds, or none.
std::optional<QString> _inferZareveToolName(const QString& text);

}  // namespace velmora

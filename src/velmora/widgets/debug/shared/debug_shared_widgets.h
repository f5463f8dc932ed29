#pragma once

#include <QList>
#include <QString>

#include "framework/theme/theme_tokens.h"

class QWidget;

namespace velmora {

struct ChatMessage;
struct SentToolsRecord;
struct ToolCallRecord;

// The cards, rows and empty states the debug views are put together from. Each builds a new
// widget from its arguments and keeps nothing; texts are selectable where they show data.
// The widget is unparented unless `parent` is given. UI thread.

// An inbox glyph over the message, centred.
QWidget* buildDebugEmptyState(const framework::ThemeTokens& theme, const QString& message,
                              QWidget* parent = nullptr);

// A bordered card headed by the icon and title, the children below in order (the card takes
// them over).
QWidget* buildDebugInfoCard(const framework::ThemeTokens& theme, const QList<QWidget*>& children,
                            const QString& icon, const QString& title, QWidget* parent = nullptr);

// "key: value", the key 100 wide; an empty key leaves the whole row to the value.
QWidget* buildDebugKeyValueRow(const framework::ColorScheme& scheme, const QString& key,
                               const QString& value, QWidget* parent = nullptr);

// An info card whose heading ends with a copy button ("复制"): the whole content below, and a
// tap puts it on the clipboard and toasts "已复制到剪贴板".
QWidget* buildDebugExpandableCard(const framework::ThemeTokens& theme, const QString& content,
                                  const QString& icon, const QString& title,
                                  QWidget* parent = nullptr);

// Every field of a message: role badge, time, streaming and thinking chips, id, content, the
// whole reasoning, each tool call with its arguments, the tool call id.
QWidget* buildDebugFullMessageCard(const framework::ColorScheme& scheme, const ChatMessage& message,
                                   int number, QWidget* parent = nullptr);

// Badge, time and id, the reasoning when asked for (cut after kReasoningPreviewChars), the
// content, and the tool calls.
constexpr int kReasoningPreviewChars = 500;
QWidget* buildDebugMessageCard(const framework::ColorScheme& scheme, int number,
                               const ChatMessage& message, bool showReasoning,
                               QWidget* parent = nullptr);

// One tool list offered to the model: number, time, count and the names as chips.
QWidget* buildDebugSentToolsCard(const framework::ColorScheme& scheme,
                                 const SentToolsRecord& record, int number,
                                 QWidget* parent = nullptr);

// One executed tool call, green when it succeeded and red otherwise: the tool and its outcome,
// the time, the input, and the output or the error.
QWidget* buildDebugToolCallRecordCard(const framework::ThemeTokens& theme,
                                      const ToolCallRecord& record, QWidget* parent = nullptr);

}  // namespace velmora

#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

namespace widgets {

// The markdown view of one message of a session's conversation, its text in `color` (invalid:
// the theme's body style). The one place the detail pane makes such a view.
QWidget* sessionMessageContent(const QString& markdown, const QColor& color = {});

// Plain text that wraps, asking for the width of its longest line so that a short message
// makes a small bubble.
QLabel* sessionPlainText(const QString& text);

}  // namespace widgets

#pragma once

#include <QColor>
#include <QString>

class QWidget;

namespace widgets {

// The view of one message's markdown text in a session's conversation, in `color` (invalid:
// the theme's text colour). The one place the detail pane makes such a view.
QWidget* sessionMessageContent(const QString& markdown, const QColor& color = {});

}  // namespace widgets

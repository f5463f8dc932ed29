#pragma once

#include <QResizeEvent>

class QPlainTextEdit;

namespace framework {

// The resize event a QPlainTextEdit subclass hands QPlainTextEdit::resizeEvent from its own:
// without wrapping, a width change lays out no line anew, yet Qt's plain-text layout would give
// every block of the document a layout object of its own (about 300 bytes a line, so a preview
// of a 4 MiB text would grow by about 100 MiB on each window or splitter drag); the event
// returned keeps the old width then, so only the scroll bars follow. With wrapping, the event as
// it came. UI thread.
QResizeEvent resizeKeepingLayouts(const QPlainTextEdit& editor, const QResizeEvent& event);

}  // namespace framework

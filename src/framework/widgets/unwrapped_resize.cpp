#include "framework/widgets/unwrapped_resize.h"

#include <QPlainTextEdit>

namespace framework {

QResizeEvent resizeKeepingLayouts(const QPlainTextEdit& editor, const QResizeEvent& event) {
    if (editor.lineWrapMode() != QPlainTextEdit::NoWrap ||
        event.oldSize().width() == event.size().width())
        return QResizeEvent(event.size(), event.oldSize());
    return QResizeEvent(event.size(), QSize(event.size().width(), event.oldSize().height()));
}

}  // namespace framework

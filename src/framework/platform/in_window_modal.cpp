#include "framework/platform/in_window_modal.h"

#include <QKeyEvent>
#include <QWidget>

namespace framework {

bool isWindowBackKey(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier)
        return key.key() == Qt::Key_Escape || key.key() == Qt::Key_Backspace ||
               key.key() == Qt::Key_Back;
    return modifiers == Qt::AltModifier && key.key() == Qt::Key_Left;
}

void cycleFocusWithin(QWidget* scope, bool next) {
    QWidget* focus = scope->focusWidget();
    QWidget* start = focus && scope->isAncestorOf(focus) ? focus : scope;
    for (QWidget* w = start;;) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == start) return;
        if (w != scope && scope->isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

}  // namespace framework

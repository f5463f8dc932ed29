#include "framework/platform/enter_key_action.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

namespace framework {

EnterKeyAction* EnterKeyAction::install(QWidget* scope, QAbstractButton* primary) {
    return new EnterKeyAction(scope, primary);
}

EnterKeyAction::EnterKeyAction(QWidget* scope, QAbstractButton* primary)
    : QObject(scope), _primary(primary) {
    scope->installEventFilter(this);
}

bool EnterKeyAction::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
        modifiers != Qt::NoModifier) {
        return QObject::eventFilter(watched, event);
    }
    // A held key submits once.
    if (key->isAutoRepeat()) return true;
    auto* scope = static_cast<QWidget*>(parent());
    QWidget* focus = QApplication::focusWidget();
    auto* focusedButton = qobject_cast<QAbstractButton*>(focus);
    const bool pressable = qobject_cast<QPushButton*>(focus) || qobject_cast<QToolButton*>(focus);
    QAbstractButton* target =
        focusedButton && pressable && scope->isAncestorOf(focus) ? focusedButton : _primary.data();
    if (!target || !target->isEnabled() || !target->isVisible()) return false;
    key->accept();
    target->click();
    return true;
}

}  // namespace framework

#include "chat/widgets/card/sub_widgets/card_arrow_walk.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QScrollArea>

namespace chat {

QList<QWidget*> cardTabStops(QWidget* part) {
    QList<QWidget*> stops;
    if (!part) return stops;
    for (QWidget* w : part->findChildren<QWidget*>()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(part))
            stops.append(w);
    }
    return stops;
}

CardArrowWalk::CardArrowWalk(QWidget* root) : QObject(root), _root(root) {
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { watch(now); });
    watch(QApplication::focusWidget());
}

void CardArrowWalk::watch(QWidget* focused) {
    // Installing again keeps one filter: Qt drops the earlier one.
    if (_root && qobject_cast<QAbstractButton*>(focused) && _root->isAncestorOf(focused))
        focused->installEventFilter(this);
}

bool CardArrowWalk::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !_root) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    const bool forward = key->key() == Qt::Key_Down || key->key() == Qt::Key_Right;
    if (!forward && key->key() != Qt::Key_Up && key->key() != Qt::Key_Left) return false;
    QList<QWidget*> stops = cardTabStops(_root);
    stops.removeIf([](QWidget* w) { return !qobject_cast<QAbstractButton*>(w); });
    const qsizetype at = stops.indexOf(qobject_cast<QWidget*>(watched));
    // A button that left the card keeps its arrows.
    if (at < 0) return false;
    const qsizetype next = forward ? at + 1 : at - 1;
    if (next < 0 || next >= stops.size()) return true;
    QWidget* target = stops[next];
    target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // The card's scrolling body brings the button it reached into view.
    for (QWidget* w = target->parentWidget(); w && w != _root; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(w)) area->ensureWidgetVisible(target);
    }
    return true;
}

}  // namespace chat

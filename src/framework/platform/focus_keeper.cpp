#include "framework/platform/focus_keeper.h"

#include <QApplication>
#include <QEvent>
#include <utility>

namespace framework {

void FocusKeeper::install() {
    static QPointer<FocusKeeper> keeper;
    if (keeper) return;
    keeper = new FocusKeeper(qApp);
    qApp->installEventFilter(keeper);
}

bool FocusKeeper::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::FocusOut && type != QEvent::EnabledChange) return false;
    if (!watched->isWidgetType()) return false;
    auto* const widget = static_cast<QWidget*>(watched);
    if (type == QEvent::FocusOut) {
        // Qt moves the focus on only after the control is marked disabled, and has already set
        // the control it moves to when the focus-out arrives.
        if (widget->isEnabled()) return false;
        _held = widget;
        _handedTo = QApplication::focusWidget();
        // Not while Qt is still handing the focus over.
        QMetaObject::invokeMethod(this, &FocusKeeper::park, Qt::QueuedConnection);
        return false;
    }
    // After the screen has finished the change that enabled it, which may show the control again
    // or send the focus somewhere itself.
    if (widget == _held && widget->isEnabled())
        QMetaObject::invokeMethod(this, &FocusKeeper::giveBack, Qt::QueuedConnection);
    return false;
}

void FocusKeeper::park() {
    if (!_held || _held->isEnabled()) return;
    if (QApplication::focusWidget() != _handedTo) {
        _held.clear();
        return;
    }
    QWidget* ancestor = _held->parentWidget();
    while (ancestor && !ancestor->isEnabled()) ancestor = ancestor->parentWidget();
    if (!ancestor) return;
    ancestor->setFocus(Qt::OtherFocusReason);
    _handedTo = QApplication::focusWidget();
}

void FocusKeeper::giveBack() {
    if (!_held || !_held->isEnabled()) return;
    const QPointer<QWidget> held = std::exchange(_held, nullptr);
    if (QApplication::focusWidget() == _handedTo && held->isVisible())
        held->setFocus(Qt::OtherFocusReason);
}

}  // namespace framework

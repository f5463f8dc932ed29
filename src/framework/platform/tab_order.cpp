#include "framework/platform/tab_order.h"

#include <QSet>
#include <QWidget>

namespace framework {

QList<QWidget*> tabStopsOf(QWidget* root) {
    // A child of another window (a combo box's popup list) has no place in this one's order.
    const QWidget* window = root->window();
    const auto takesTab = [window](const QWidget* w) {
        return (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->window() == window;
    };
    QList<QWidget*> stops;
    if (takesTab(root)) stops.append(root);
    for (QWidget* child : root->findChildren<QWidget*>()) {
        if (takesTab(child)) stops.append(child);
    }
    return stops;
}

namespace {

// The nearest widget at or before `from` in the Tab order that Qt will order others after (one
// that takes the focus) and that is not moving.
QWidget* anchorAtOrBefore(QWidget* from, const QSet<QWidget*>& moving) {
    QWidget* at = from;
    while ((at->focusPolicy() == Qt::NoFocus || moving.contains(at)) &&
           at->previousInFocusChain() != from)
        at = at->previousInFocusChain();
    return at;
}

void chainAfter(QWidget* previous, const QList<QWidget*>& stops) {
    for (QWidget* stop : stops) {
        if (stop == previous) continue;
        QWidget::setTabOrder(previous, stop);
        previous = stop;
    }
}

}  // namespace

void putInTabOrderAfter(QWidget* previous, const QList<QWidget*>& stops) {
    if (stops.isEmpty()) return;
    chainAfter(anchorAtOrBefore(previous, QSet<QWidget*>(stops.begin(), stops.end())), stops);
}

void putInTabOrderBefore(const QList<QWidget*>& stops, QWidget* next) {
    if (stops.isEmpty()) return;
    const QSet<QWidget*> moving(stops.begin(), stops.end());
    chainAfter(anchorAtOrBefore(next->previousInFocusChain(), moving), stops);
}

}  // namespace framework

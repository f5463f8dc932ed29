#include "framework/platform/scroll_area_focus.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QScrollArea>
#include <algorithm>

namespace framework {

namespace {

// What Tab itself would stop at: a shown, enabled control of the same window that takes Tab.
bool takesTab(const QWidget* widget, const QWidget* window) {
    return widget->window() == window && widget->isVisible() && widget->isEnabled() &&
           !widget->focusProxy() && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

bool holdsAControl(const QScrollArea* area) {
    const QWidget* content = area->widget();
    if (!content) return false;
    const auto children = content->findChildren<QWidget*>();
    return std::any_of(children.begin(), children.end(),
                       [area](const QWidget* child) { return takesTab(child, area->window()); });
}

// The control Tab (or Backtab) reaches after the area, or none when the chain comes back to it.
QWidget* nextStop(QScrollArea* area, bool forward) {
    QWidget* at = area;
    while (true) {
        at = forward ? at->nextInFocusChain() : at->previousInFocusChain();
        if (!at || at == area) return nullptr;
        if (takesTab(at, area->window())) return at;
    }
}

}  // namespace

void ScrollAreaFocus::install() {
    static QPointer<ScrollAreaFocus> filter;
    if (filter) return;
    filter = new ScrollAreaFocus(qApp);
    qApp->installEventFilter(filter);
}

bool ScrollAreaFocus::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::FocusIn) return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason) return false;
    auto* const area = qobject_cast<QScrollArea*>(watched);
    if (!area || !holdsAControl(area)) return false;
    QWidget* const next = nextStop(area, reason == Qt::TabFocusReason);
    if (!next) return false;
    next->setFocus(reason);
    if (area->widget()->isAncestorOf(next)) area->ensureWidgetVisible(next);
    return false;
}

}  // namespace framework

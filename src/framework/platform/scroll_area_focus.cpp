#include "framework/platform/scroll_area_focus.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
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
    // The key goes on as Tab itself would: through the area and its parents, so a dialog layer
    // that keeps Tab among its controls keeps it here too, and the area shows the control reached.
    const bool forward = reason == Qt::TabFocusReason;
    QKeyEvent tab(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                  forward ? Qt::NoModifier : Qt::ShiftModifier);
    QCoreApplication::sendEvent(area, &tab);
    return false;
}

}  // namespace framework

#include "velmora/widgets/ui_document_view/scenario_sdui_focus_spot.h"

#include <QApplication>

namespace velmora {

namespace {

// The Tab stops below `root`, in build order (which a rebuild of the same nodes repeats).
QList<QWidget*> tabStops(QWidget* root) {
    QList<QWidget*> stops;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(root))
            stops.append(w);
    }
    return stops;
}

}  // namespace

ScenarioSduiFocusSpot ScenarioSduiFocusSpot::inside(QWidget* part) {
    ScenarioSduiFocusSpot spot;
    QWidget* focused = QApplication::focusWidget();
    if (!part || !focused || !part->isAncestorOf(focused)) return spot;
    spot._widget = focused;
    spot._place = int(tabStops(part).indexOf(focused));
    return spot;
}

void ScenarioSduiFocusSpot::restore(QWidget* fresh) const {
    if (!fresh) return;
    // A widget the rebuild kept (an editor, a recorder) keeps the focus itself.
    if (_widget && fresh->isAncestorOf(_widget)) {
        if (!_widget->hasFocus()) _widget->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (_place < 0) return;
    const QList<QWidget*> stops = tabStops(fresh);
    if (stops.isEmpty()) return;
    stops[qMin(_place, int(stops.size()) - 1)]->setFocus(Qt::OtherFocusReason);
}

}  // namespace velmora

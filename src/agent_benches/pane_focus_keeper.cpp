#include "agent_benches/pane_focus_keeper.h"

#include <QApplication>

namespace scenario {

PaneFocusKeeper::PaneFocusKeeper(const QWidget* page) {
    QWidget* focused = QApplication::focusWidget();
    if (page->isAncestorOf(focused)) _focused = focused;
}

PaneFocusKeeper::~PaneFocusKeeper() {
    if (_focused && _focused->isVisible()) _focused->setFocus(Qt::OtherFocusReason);
}

}  // namespace scenario

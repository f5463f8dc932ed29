#include "agent_benches/pane_focus_keeper.h"

#include <QApplication>

namespace agent_benches {

PaneFocusKeeper::PaneFocusKeeper(const QWidget* page) {
    QWidget* focused = QApplication::focusWidget();
    if (page->isAncestorOf(focused)) _focused = focused;
}

PaneFocusKeeper::~PaneFocusKeeper() {
    if (_focused && _focused->isVisible()) _focused->setFocus(Qt::OtherFocusReason);
}

}  // namespace agent_benches

#pragma once

#include <QScrollArea>
#include <QWidget>

#include "solution/ui/solution_controls.h"

namespace solution {

// A list of tap cards built again keeps the keyboard on the selected card: ask cardHasFocus
// before the rebuild, then focusSelectedCard on the new list. `Card` is the list's
// SolutionTapCard type, which has no meta object, so findChildren cannot pick it out. UI thread.
template <class Card>
bool cardHasFocus(const QWidget& screen) {
    QWidget* focused = screen.focusWidget();
    return focused && dynamic_cast<Card*>(focused);
}

template <class Card>
void focusSelectedCard(const QScrollArea& list) {
    for (QWidget* child : list.widget()->findChildren<QWidget*>()) {
        auto* card = dynamic_cast<Card*>(child);
        if (card && card->isSelected()) card->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace solution

#pragma once

#include <QApplication>
#include <QWidget>

namespace testing_support {

// The first visible widget of type W among the visible windows: a window of its own, or a layer
// inside a window (a question drawn over it). Null when none shows. UI thread only.
template <class W>
W* shownDialog() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) continue;
        if (auto* found = qobject_cast<W*>(top)) return found;
        for (W* found : top->findChildren<W*>()) {
            if (found->isVisible()) return found;
        }
    }
    return nullptr;
}

}  // namespace testing_support

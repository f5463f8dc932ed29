#pragma once

#include <QList>
#include <QWidget>

namespace chat_testing {

// The descendants of `parent` of type W that are not hidden (a redraw hides the old ones before
// they go).
template <class W>
QList<W*> shown(QWidget* parent) {
    QList<W*> out;
    for (W* w : parent->findChildren<W*>())
        if (!w->isHidden()) out << w;
    return out;
}

}  // namespace chat_testing

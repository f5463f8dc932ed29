#pragma once

#include <QList>

class QWidget;

namespace framework {

// The controls under `root` (and `root` itself) that Tab stops at, in the order of its children,
// depth first; a control that hands its focus to a proxy is left to the proxy. Hidden and
// disabled ones are included: Tab passes over them until they are shown. Children of another
// window, such as a combo box's popup list, are not.
QList<QWidget*> tabStopsOf(QWidget* root);

// Puts `stops` in the window's Tab order, in their order, right after `previous`, or right before
// `next` (whose own children come after it). Widgets made later than the ones around them join
// the Tab order at the window's end, wherever they are shown: these put them where they are seen.
// UI thread; all in one window.
void putInTabOrderAfter(QWidget* previous, const QList<QWidget*>& stops);
void putInTabOrderBefore(const QList<QWidget*>& stops, QWidget* next);

}  // namespace framework

#pragma once

#include <QWidget>

namespace framework {

// Whether `widget`'s updates are off only for the moment: Qt sends a widget's pending move and
// resize events with its updates switched off when it renders one not yet laid out (a graphics
// effect drawing its source, a grab), and switches them on again without passing that to
// children made meanwhile. A child created now would never paint, so views that make their rows
// on a resize wait for the next event-loop turn. UI thread.
inline bool updatesSuspendedForResize(const QWidget* widget) {
    const QWidget* parent = widget->parentWidget();
    return !widget->updatesEnabled() && !widget->testAttribute(Qt::WA_ForceUpdatesDisabled) &&
           parent && parent->updatesEnabled();
}

}  // namespace framework

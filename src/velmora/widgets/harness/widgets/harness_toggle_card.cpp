#include "velmora/widgets/harness/widgets/harness_toggle_card.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "framework/platform/picker_keys.h"
#include "framework/platform/tab_order.h"
#include "framework/theme/focus_ring_paint.h"

namespace velmora {

HarnessToggleCard::HarnessToggleCard(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::StyledPanel);
    setFocusPolicy(Qt::StrongFocus);
}

bool HarnessToggleCard::togglesAt(const QPoint&) const { return true; }

void HarnessToggleCard::setToggleable(bool toggleable) {
    _toggleable = toggleable;
    setFocusPolicy(toggleable ? Qt::StrongFocus : Qt::NoFocus);
}

void HarnessToggleCard::orderControlsAfterCard(QWidget* body) {
    QList<QWidget*> controls = framework::tabStopsOf(body);
    controls.removeOne(body);
    framework::putInTabOrderAfter(this, controls);
}

void HarnessToggleCard::mouseReleaseEvent(QMouseEvent* event) {
    QFrame::mouseReleaseEvent(event);
    if (_toggleable && togglesAt(event->pos())) toggle();
}

void HarnessToggleCard::keyPressEvent(QKeyEvent* event) {
    if (_toggleable && framework::isActivationKey(*event)) {
        toggle();
        return;
    }
    QFrame::keyPressEvent(event);
}

void HarnessToggleCard::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    framework::paintFocusRing(painter, *this, 4);
}

}  // namespace velmora

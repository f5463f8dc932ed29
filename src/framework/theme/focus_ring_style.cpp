#include "framework/theme/focus_ring_style.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QTabBar>
#include <QToolButton>

namespace framework {

namespace {

// The ring of the kit's controls: two pixels inside the edge, rounded by four.
constexpr qreal kRingWidth = 2;
constexpr qreal kRingRadius = 4;

// Kit buttons take their ring from the theme's style sheet, and a button's own style sheet may
// draw one of its own.
bool ringedByStyleSheet(const QWidget* control) {
    return control->property("kitButton").isValid() ||
           control->styleSheet().contains(QLatin1String(":focus"));
}

// Controls whose style sheet draws their focus as a border that adds to their size.
bool grownByFocusBorder(const QWidget* control) {
    return qobject_cast<const QCheckBox*>(control) ||
           (qobject_cast<const QPushButton*>(control) && control->property("kitButton").isValid());
}

// The list in the popup of a QComboBox (a child of its popup container, a child of the combo).
bool isComboPopupList(const QWidget* widget) {
    const QWidget* container = widget ? widget->parentWidget() : nullptr;
    return qobject_cast<const QAbstractItemView*>(widget) && container &&
           qobject_cast<const QComboBox*>(container->parentWidget());
}

}  // namespace

void FocusRingStyle::polish(QWidget* widget) {
    QProxyStyle::polish(widget);
    if (grownByFocusBorder(widget)) widget->installEventFilter(this);
    // Qt's tab bar takes the keyboard only from Tab: after a click the arrows stayed with
    // whatever had them before and did not move between the tabs.
    auto* bar = qobject_cast<QTabBar*>(widget);
    if (bar && bar->focusPolicy() == Qt::TabFocus) bar->setFocusPolicy(Qt::StrongFocus);
    if (isComboPopupList(widget)) widget->installEventFilter(this);
}

void FocusRingStyle::unpolish(QWidget* widget) {
    widget->removeEventFilter(this);
    QProxyStyle::unpolish(widget);
}

bool FocusRingStyle::eventFilter(QObject* watched, QEvent* event) {
    // The popup of a drop-down with nothing chosen opened with no row marked, and the first Down
    // went to the second row: it opens on the first row it can choose.
    if (event->type() == QEvent::Show && isComboPopupList(static_cast<QWidget*>(watched))) {
        auto* list = static_cast<QAbstractItemView*>(watched);
        if (!list->currentIndex().isValid() && list->model()) {
            for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row) {
                const QModelIndex index = list->model()->index(row, 0, list->rootIndex());
                if (index.flags() & Qt::ItemIsEnabled) {
                    list->setCurrentIndex(index);
                    break;
                }
            }
        }
    }
    // A button keeps the size it was measured at; measured while focused, that size held the
    // border until something else measured it again. A change event makes it measure anew.
    if (event->type() == QEvent::FocusOut && grownByFocusBorder(static_cast<QWidget*>(watched))) {
        QEvent changed(QEvent::StyleChange);
        QCoreApplication::sendEvent(watched, &changed);
    }
    return QProxyStyle::eventFilter(watched, event);
}

void FocusRingStyle::drawControl(ControlElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
    QProxyStyle::drawControl(element, option, painter, widget);
    // The desktop style paints a push button it draws itself without a focus frame, so its bevel
    // carries the ring.
    if (element == CE_PushButtonBevel && qobject_cast<const QPushButton*>(widget) &&
        !ringedByStyleSheet(widget))
        drawRing(option, option->rect, painter);
}

void FocusRingStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                   QPainter* painter, const QWidget* widget) const {
    // A tab bar asks for the frame inside its current tab's label, which the desktop style draws
    // faintly; the ring takes its place, round the whole tab.
    const auto* bar = qobject_cast<const QTabBar*>(widget);
    if (element == PE_FrameFocusRect && bar) {
        const int tab = bar->tabAt(option->rect.center());
        if (tab >= 0) drawRing(option, bar->tabRect(tab), painter);
        return;
    }
    // Tool buttons, and push buttons the style sheet draws, ask for a focus frame inside their
    // contents; the ring takes its place, round the whole button (both showed a frame in a frame).
    // Those whose style sheet draws the ring need no frame at all: it showed as a pale box round
    // the label.
    if (element == PE_FrameFocusRect &&
        (qobject_cast<const QPushButton*>(widget) || qobject_cast<const QToolButton*>(widget))) {
        if (!ringedByStyleSheet(widget)) drawRing(option, widget->rect(), painter);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void FocusRingStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                        QPainter* painter, const QWidget* widget) const {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    // The desktop style only tints a focused combo box's outline, too faint to find.
    if (control == CC_ComboBox && qobject_cast<const QComboBox*>(widget) &&
        !ringedByStyleSheet(widget))
        drawRing(option, option->rect, painter);
}

void FocusRingStyle::drawRing(const QStyleOption* option, const QRect& rect,
                              QPainter* painter) const {
    if (!(option->state & State_HasFocus) || !_ring.isValid()) return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(_ring, kRingWidth));
    painter->setBrush(Qt::NoBrush);
    const qreal inset = kRingWidth / 2;
    painter->drawRoundedRect(QRectF(rect).adjusted(inset, inset, -inset, -inset), kRingRadius,
                             kRingRadius);
    painter->restore();
}

}  // namespace framework

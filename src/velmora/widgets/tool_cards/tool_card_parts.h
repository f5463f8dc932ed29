#pragma once

#include <QColor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QString>
#include <QWidget>
#include <functional>

#include "framework/platform/picker_keys.h"
#include "framework/theme/focus_ring_paint.h"

class QFrame;

namespace velmora {

// What the todo list and tool timeline cards share. UI thread.

// The card's bordered frame, named `name` for its style sheet, laid into `card` with the card's
// margins around it; its top-left corner is the sharp one.
QFrame* toolCardFrame(QWidget* card, const QString& name);

// The style of a label shown as a chip tinted with `color` (its text in it, its ground at 12 %),
// corners of `radius`.
QString tintedChipStyle(const QColor& color, int radius);

// A tap target without a look of its own: a Base (QWidget, QLabel, …) whose left-button release
// calls `onTap`. Tab reaches it (a click leaves the focus where it was), Enter or Space taps it,
// and the theme's focus ring shows while it has the keyboard.
template <class Base>
class TapTarget final : public Base {
public:
    TapTarget(std::function<void()> onTap, QWidget* parent)
        : Base(parent), _onTap(std::move(onTap)) {
        this->setCursor(Qt::PointingHandCursor);
        this->setFocusPolicy(Qt::TabFocus);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) _onTap();
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (!framework::isActivationKey(*event)) {
            Base::keyPressEvent(event);
            return;
        }
        if (!event->isAutoRepeat()) _onTap();
    }
    void paintEvent(QPaintEvent* event) override {
        Base::paintEvent(event);
        QPainter painter(this);
        framework::paintFocusRing(painter, *this, 6);
    }

private:
    std::function<void()> _onTap;
};

}  // namespace velmora

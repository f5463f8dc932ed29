#pragma once

#include <QColor>
#include <QMouseEvent>
#include <QString>
#include <QWidget>
#include <functional>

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
// calls `onTap`.
template <class Base>
class TapTarget final : public Base {
public:
    TapTarget(std::function<void()> onTap, QWidget* parent)
        : Base(parent), _onTap(std::move(onTap)) {
        this->setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) _onTap();
    }

private:
    std::function<void()> _onTap;
};

}  // namespace velmora

#include "framework/platform/list_scroll_bar.h"

#include <QStyle>
#include <QStyleOptionSlider>

namespace framework {

ListScrollBar::ListScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {}

ListScrollBar::Look ListScrollBar::look() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    // Styles draw an empty range as disabled.
    return {
        style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
        option.minimum == option.maximum};
}

void ListScrollBar::sliderChange(SliderChange change) {
    // The base class only asks for the paint.
    if (_painted && isVisible() && look() == *_painted) return;
    QScrollBar::sliderChange(change);
}

void ListScrollBar::paintEvent(QPaintEvent* event) {
    _painted = look();
    QScrollBar::paintEvent(event);
}

}  // namespace framework

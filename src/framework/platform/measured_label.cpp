#include "framework/platform/measured_label.h"

#include <QEvent>

namespace framework {

MeasuredLabel::Measure MeasuredLabel::measure() const {
    return {text(),
            wordWrap(),
            margin(),
            indent(),
            contentsMargins(),
            textFormat(),
            alignment(),
            textInteractionFlags()};
}

int MeasuredLabel::heightForWidth(int width) const {
    if (Measure now = measure(); now != _measured) {
        _measured = std::move(now);
        _heights.fill({});
    }
    for (const Height& h : _heights)
        if (h.width == width) return h.height;
    const int height = QLabel::heightForWidth(width);
    _heights[_next] = {width, height};
    _next = (_next + 1) % _heights.size();
    return height;
}

bool MeasuredLabel::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::Polish:
        case QEvent::LayoutDirectionChange:
        case QEvent::ScreenChangeInternal:
            _heights.fill({});
            break;
        default:
            break;
    }
    return QLabel::event(event);
}

}  // namespace framework

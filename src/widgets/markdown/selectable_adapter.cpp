#include "widgets/markdown/selectable_adapter.h"

#include <QPainter>

namespace widgets {

using framework::SelectionEvent;
using framework::SelectionResult;

namespace {

// An offset beyond any box.
const QPointF infinite(1e12, 1e12);

}  // namespace

SelectableAdapter::SelectableAdapter(QString selectedText, std::function<QRectF()> place,
                                     bool continuesLine)
    : _text(std::move(selectedText)), _place(std::move(place)), _continuesLine(continuesLine) {}

SelectionResult SelectableAdapter::dispatchSelectionEvent(const SelectionEvent& event) {
    SelectionResult result = SelectionResult::None;
    switch (event.type) {
        case SelectionEvent::Type::StartEdgeUpdate:
        case SelectionEvent::Type::EndEdgeUpdate: {
            const QPointF point = local(event.globalPosition);
            const QPointF snapped = framework::adjustDragOffset(box(), point);
            (event.type == SelectionEvent::Type::StartEdgeUpdate ? _start : _end) = snapped;
            result = framework::resultForRect(box(), point);
            break;
        }
        case SelectionEvent::Type::Clear:
            _start.reset();
            _end.reset();
            break;
        case SelectionEvent::Type::SelectAll:
        case SelectionEvent::Type::SelectWord:
        case SelectionEvent::Type::SelectParagraph:
            _start = QPointF(0, 0);
            _end = infinite;
            break;
        case SelectionEvent::Type::GranularlyExtend:
            result = extend(event.forward, event.isEnd, std::nullopt);
            break;
        case SelectionEvent::Type::DirectionallyExtend: {
            const qreal x = local(event.globalPosition).x();
            const bool forward = event.direction == SelectionEvent::Direction::Forward ||
                                 event.direction == SelectionEvent::Direction::NextLine;
            const bool farther =
                forward
                    ? (event.direction == SelectionEvent::Direction::NextLine || x > box().width())
                    : (event.direction == SelectionEvent::Direction::PreviousLine || x < 0);
            result = extend(forward, event.isEnd, farther);
            break;
        }
    }
    updateGeometry();
    return result;
}

// Granular extension moves the edge to the far side; directional extension only when `farther`
// says the horizontal position, or the line direction, leaves the box.
SelectionResult SelectableAdapter::extend(bool forward, bool isEnd, std::optional<bool> farther) {
    if (!_start || !_end) {
        const QPointF both = forward ? QPointF(0, 0) : infinite;
        _start = both;
        _end = both;
    }
    const bool toFarSide = farther.value_or(true);
    const QPointF offset =
        forward ? (toFarSide ? infinite : QPointF(0, 0)) : (toFarSide ? QPointF(0, 0) : infinite);
    std::optional<QPointF>& edge = isEnd ? _end : _start;
    const SelectionResult result =
        *edge == offset ? (forward ? SelectionResult::Next : SelectionResult::Previous)
                        : SelectionResult::End;
    edge = offset;
    return result;
}

void SelectableAdapter::updateGeometry() {
    const QRectF b = box();
    if (!_start || !_end) {
        _geometry = {};
        return;
    }
    const QRectF spanned = QRectF(*_start, *_end).normalized();
    const QRectF inside = spanned.intersected(b);
    if (inside.width() <= 0 || inside.height() <= 0) {
        _geometry = {};
        return;
    }
    using framework::SelectionPoint;
    const SelectionPoint p1{b.bottomLeft(), b.height(), SelectionPoint::Handle::Left};
    const SelectionPoint p2{b.bottomRight(), b.height(), SelectionPoint::Handle::Right};
    const bool reversed =
        _start->y() > _end->y() || (_start->y() == _end->y() && _start->x() > _end->x());
    _geometry.status = framework::SelectionStatus::Uncollapsed;
    _geometry.hasContent = true;
    _geometry.selectionRects = {b};
    _geometry.startSelectionPoint = reversed ? p2 : p1;
    _geometry.endSelectionPoint = reversed ? p1 : p2;
}

std::optional<QString> SelectableAdapter::selectedContent() const {
    if (_geometry.status == framework::SelectionStatus::None) return std::nullopt;
    return _text;
}

void SelectableAdapter::paintHighlight(QPainter& painter, QPointF offset,
                                       const QColor& color) const {
    if (_geometry.status == framework::SelectionStatus::None) return;
    for (const QRectF& r : _geometry.selectionRects) painter.fillRect(r.translated(offset), color);
}

}  // namespace widgets

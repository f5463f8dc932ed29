#include "widgets/markdown/markdown_text_selection.h"

#include <algorithm>

namespace widgets {

using framework::SelectionEvent;
using framework::SelectionResult;

MarkdownTextSelection::MarkdownTextSelection(MarkdownSelectable piece,
                                             std::function<QPointF(QPointF)> toLayout,
                                             std::function<QPointF(QPointF)> toArea)
    : _piece(std::move(piece)), _toLayout(std::move(toLayout)), _toArea(std::move(toArea)) {}

namespace {

// The cursor position nearest `x` in the row of line `index`. Between a line and the next one of
// its row lies the space the text was cut after: its nearer edge counts, as in one line.
qsizetype positionInRow(const MarkdownTextLines& lines, int index, qreal x) {
    const int at = lines.lineAtX(index, x);
    const MarkdownTextLines::Line line = lines.lineAt(at);
    if (at + 1 < lines.lineCount() && x >= line.right()) {
        const MarkdownTextLines::Line next = lines.lineAt(at + 1);
        if (next.row == line.row)
            return x - line.right() < next.line.x() - x ? line.end() - 1 : line.end();
    }
    return line.position(x);
}

}  // namespace

QRectF MarkdownTextSelection::localBounds() const {
    const MarkdownTextLines& lines = *_piece.text;
    const int firstAt = lines.lineFor(_piece.from);
    const int lastAt = lines.lineFor(std::max(_piece.from, _piece.to - 1));
    if (firstAt < 0 || lastAt < 0) return {};
    const MarkdownTextLines::Line first = lines.lineAt(firstAt);
    const MarkdownTextLines::Line last = lines.lineAt(lastAt);
    const bool oneRow = first.row == last.row;
    const qreal left = oneRow ? first.x(_piece.from) : 0;
    const qreal right = oneRow ? last.x(_piece.to) : last.right();
    return QRectF(QPointF(left, first.line.y()),
                  QPointF(std::max(right, left), last.line.y() + last.line.height()));
}

qsizetype MarkdownTextSelection::positionAt(QPointF local) const {
    const QRectF bounds = localBounds();
    const QPointF snapped = framework::adjustDragOffset(bounds, local);
    if (snapped == bounds.topLeft() && !bounds.contains(local)) return _piece.from;
    if (snapped == bounds.bottomRight() && !bounds.contains(local)) return _piece.to;
    const MarkdownTextLines& lines = *_piece.text;
    for (int i = 0; i < lines.lineCount(); ++i) {
        const MarkdownTextLines::Line line = lines.lineAt(i);
        if (snapped.y() <= line.line.y() + line.line.height() || i + 1 == lines.lineCount()) {
            return std::clamp(positionInRow(lines, i, snapped.x()), _piece.from, _piece.to);
        }
    }
    return _piece.to;
}

SelectionResult MarkdownTextSelection::dispatchSelectionEvent(const SelectionEvent& event) {
    const QPointF local = _toLayout(event.globalPosition) - _piece.origin;
    switch (event.type) {
        case SelectionEvent::Type::StartEdgeUpdate:
        case SelectionEvent::Type::EndEdgeUpdate:
            (event.type == SelectionEvent::Type::StartEdgeUpdate ? _start : _end) =
                positionAt(local);
            return framework::resultForRect(localBounds(), local);
        case SelectionEvent::Type::Clear:
            _start.reset();
            _end.reset();
            return SelectionResult::None;
        case SelectionEvent::Type::SelectAll:
        case SelectionEvent::Type::SelectWord:
        case SelectionEvent::Type::SelectParagraph:
            _start = _piece.from;
            _end = _piece.to;
            return SelectionResult::None;
        case SelectionEvent::Type::GranularlyExtend:
        case SelectionEvent::Type::DirectionallyExtend: {
            const bool forward = event.type == SelectionEvent::Type::GranularlyExtend
                                     ? event.forward
                                     : event.direction == SelectionEvent::Direction::Forward ||
                                           event.direction == SelectionEvent::Direction::NextLine;
            if (!_start || !_end) {
                _start = forward ? _piece.from : _piece.to;
                _end = _start;
            }
            std::optional<qsizetype>& edge = event.isEnd ? _end : _start;
            if (forward && *edge >= _piece.to) return SelectionResult::Next;
            if (!forward && *edge <= _piece.from) return SelectionResult::Previous;
            *edge += forward ? 1 : -1;
            return SelectionResult::End;
        }
    }
    return SelectionResult::None;
}

std::optional<std::pair<qsizetype, qsizetype>> MarkdownTextSelection::range() const {
    if (!_start || !_end || *_start == *_end) return std::nullopt;
    return std::pair(std::min(*_start, *_end), std::max(*_start, *_end));
}

framework::SelectionGeometry MarkdownTextSelection::value() const {
    framework::SelectionGeometry g;
    const auto selected = range();
    if (!selected) return g;
    g.status = framework::SelectionStatus::Uncollapsed;
    const MarkdownTextLines& lines = *_piece.text;
    for (int i = 0; i < lines.lineCount(); ++i) {
        const MarkdownTextLines::Line line = lines.lineAt(i);
        const qsizetype from = std::max<qsizetype>(selected->first, line.start());
        const qsizetype to = std::min<qsizetype>(selected->second, line.end());
        if (from >= to) continue;
        g.selectionRects.append(QRectF(QPointF(line.x(from), line.line.y()),
                                       QPointF(line.x(to), line.line.y() + line.line.height())));
    }
    return g;
}

QList<QRectF> MarkdownTextSelection::boundingBoxes() const {
    const QRectF local = localBounds().translated(_piece.origin);
    return {QRectF(_toArea(local.topLeft()), local.size())};
}

std::optional<QString> MarkdownTextSelection::selectedContent() const {
    const auto selected = range();
    if (!selected) return std::nullopt;
    // Badges and images stand on a character of their own, which copies as nothing.
    QString text;
    const QString& all = _piece.text->text();
    for (qsizetype i = selected->first; i < selected->second; ++i)
        if (!_piece.drawnAt.contains(i)) text += all[i];
    return text;
}

}  // namespace widgets

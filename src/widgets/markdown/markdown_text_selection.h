#pragma once

#include <functional>
#include <optional>

#include "framework/platform/selection_area.h"
#include "widgets/markdown/markdown_flow.h"

namespace widgets {

// A run of a text box's characters taking part in a selection by character position. Edges
// snap into the run's lines: above or before it to its start, below or after it to its end.
// `toLayout` maps area coordinates to the layout's. Lives only as long as the layout's boxes.
class MarkdownTextSelection : public framework::SelectionParticipant {
public:
    MarkdownTextSelection(MarkdownSelectable piece, std::function<QPointF(QPointF)> toLayout,
                          std::function<QPointF(QPointF)> toArea);

    framework::SelectionResult dispatchSelectionEvent(
        const framework::SelectionEvent& event) override;
    framework::SelectionGeometry value() const override;
    QList<QRectF> boundingBoxes() const override;
    std::optional<QString> selectedContent() const override;
    bool continuesLine() const override { return _piece.continuesLine; }

    const void* owner() const { return _piece.owner; }
    const MarkdownSelectable& piece() const { return _piece; }
    // The same run after its box moved; the selection stays.
    void moved(QPointF origin) { _piece.origin = origin; }
    // The selected characters, none when nothing is.
    std::optional<std::pair<qsizetype, qsizetype>> range() const;

private:
    QRectF localBounds() const;  // the run's lines, relative to its text box
    qsizetype positionAt(QPointF local) const;

    MarkdownSelectable _piece;
    std::function<QPointF(QPointF)> _toLayout;
    std::function<QPointF(QPointF)> _toArea;
    std::optional<qsizetype> _start;
    std::optional<qsizetype> _end;
};

}  // namespace widgets

#pragma once

#include <QColor>
#include <QRectF>
#include <functional>
#include <optional>

#include "framework/platform/selection_area.h"

class QPainter;

namespace widgets {

// A drawn piece (a typeset formula) taking part in a selection as one indivisible unit: a drag
// across it selects all of it, the whole box is highlighted, and a copy yields the text it was
// given (the formula's TeX source). Its box B is (0, 0) to its size; `place` gives the box in
// area coordinates. The text is refreshed whenever the piece is built again.
class SelectableAdapter : public framework::SelectionParticipant {
public:
    SelectableAdapter(QString selectedText, std::function<QRectF()> place,
                      bool continuesLine = true);

    void setSelectedText(QString text) { _text = std::move(text); }
    const QString& selectedText() const { return _text; }

    framework::SelectionResult dispatchSelectionEvent(
        const framework::SelectionEvent& event) override;
    framework::SelectionGeometry value() const override { return _geometry; }
    QList<QRectF> boundingBoxes() const override { return {_place()}; }
    std::optional<QString> selectedContent() const override;
    bool continuesLine() const override { return _continuesLine; }

    // Fills the highlight, moved by `offset`, when anything is selected.
    void paintHighlight(QPainter& painter, QPointF offset, const QColor& color) const;

private:
    QRectF box() const { return QRectF(QPointF(0, 0), _place().size()); }
    QPointF local(QPointF global) const { return global - _place().topLeft(); }
    framework::SelectionResult extend(bool forward, bool isEnd, std::optional<bool> farther);
    void updateGeometry();

    QString _text;
    std::function<QRectF()> _place;
    bool _continuesLine;
    std::optional<QPointF> _start;
    std::optional<QPointF> _end;
    framework::SelectionGeometry _geometry;
};

}  // namespace widgets

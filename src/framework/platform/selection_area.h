#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace framework {

// A small selection protocol: a selection area collects participants (text fragments, drawn
// pieces such as formulas) from the widgets inside it, drives them with selection events and
// copies what they hold. Outside an area nothing is selectable. Positions in events are in the
// area's coordinates (its host widget); each participant maps them to its own. UI thread only.

enum class SelectionResult { Next, Previous, End, None };
enum class SelectionStatus { None, Collapsed, Uncollapsed };

struct SelectionPoint {
    enum class Handle { Left, Right };
    QPointF localPosition;
    qreal lineHeight = 0;
    Handle handle = Handle::Left;
    bool operator==(const SelectionPoint&) const = default;
};

// What a participant shows selected.
struct SelectionGeometry {
    SelectionStatus status = SelectionStatus::None;
    QList<QRectF> selectionRects;  // local
    std::optional<SelectionPoint> startSelectionPoint;
    std::optional<SelectionPoint> endSelectionPoint;
    bool hasContent = true;
    bool operator==(const SelectionGeometry&) const = default;
};

struct SelectionEvent {
    enum class Type {
        StartEdgeUpdate,
        EndEdgeUpdate,
        Clear,
        SelectAll,
        SelectWord,
        SelectParagraph,
        GranularlyExtend,
        DirectionallyExtend,
    };
    enum class Direction { Forward, Backward, NextLine, PreviousLine };
    Type type = Type::Clear;
    QPointF globalPosition;  // edge updates, word and paragraph; directional: its x counts
    bool forward = true;     // granular extension
    bool isEnd = true;       // extensions: the end edge moves, else the start edge
    Direction direction = Direction::Forward;  // directional extension
};

class SelectionParticipant {
public:
    virtual ~SelectionParticipant() = default;
    virtual SelectionResult dispatchSelectionEvent(const SelectionEvent& event) = 0;
    virtual SelectionGeometry value() const = 0;
    // In area coordinates: where the participant stands, for ordering and hit tests.
    virtual QList<QRectF> boundingBoxes() const = 0;
    // The selected text; none when nothing is selected.
    virtual std::optional<QString> selectedContent() const = 0;

    // Whether its content continues the line of the participant before it (a formula inside a
    // paragraph, the text after it) instead of starting a line of its own.
    virtual bool continuesLine() const { return false; }
};

// The standard rules for a participant over a box, left to right: where a dragged point snaps
// into `box` (a point above it, or left of it within its height, to the top left; any other
// outside point to the bottom right), and what the unsnapped point means against the box
// (inside: end; above, or left within its height: previous; otherwise next).
QPointF adjustDragOffset(const QRectF& box, QPointF point);
SelectionResult resultForRect(const QRectF& box, QPointF point);

class SelectionRegistrar {
public:
    virtual ~SelectionRegistrar() = default;
    virtual void add(SelectionParticipant* participant) = 0;
    virtual void remove(SelectionParticipant* participant) = 0;
};

// The selection area over a host widget and everything inside it. It takes the host's mouse
// and key events: a drag selects from the press to the pointer, Ctrl+A selects all,
// Shift+Left/Right extend the end of the selection by one step (handing on to the next or
// previous participant when one reports so), Ctrl+C copies the participants' selected texts
// in document order, each block on its own line. Participants stand in the order they were
// added (document order); replace() swaps a widget's participants in place.
class SelectionArea : public QObject, public SelectionRegistrar {
    Q_OBJECT
public:
    explicit SelectionArea(QWidget* host);
    ~SelectionArea() override;

    // The area whose host is `widget` or its nearest ancestor with one; null outside any.
    static SelectionArea* of(const QWidget* widget);
    // A widget inside that takes the drag of its current press itself (a scrolling panel) says
    // so from its press handler; the area then leaves that drag alone.
    static void takeDrag(QWidget* widget);

    QWidget* host() const { return _host; }
    void add(SelectionParticipant* participant) override;
    void remove(SelectionParticipant* participant) override;
    // Puts `now` where the first of `old` stood and drops `old`; when none of `old` is there,
    // right after `after`, and at the end when that is null or not there either.
    void replace(const QList<SelectionParticipant*>& old, const QList<SelectionParticipant*>& now,
                 SelectionParticipant* after = nullptr);
    const QList<SelectionParticipant*>& participants() const { return _participants; }

    void clear();
    void selectAll();
    void dragTo(QPointF from, QPointF to);
    // Extends the end edge by one step; the result of the participant that took it.
    SelectionResult extend(bool forward);
    QString selectedText() const;
    void copy() const;

    // The mouse or key event `event` for `widget`, which stands in the host (the areas' one
    // application event filter hands it here); true when the area took it.
    bool handle(QWidget* widget, QEvent* event);

Q_SIGNALS:
    void selectionChanged();

private:
    void send(const SelectionEvent& event);

    QPointer<QWidget> _host;
    QList<SelectionParticipant*> _participants;
    std::optional<QPointF> _pressAt;
    int _extending = -1;  // the participant that holds the end edge while extending
};

}  // namespace framework

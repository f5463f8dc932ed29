#pragma once

#include <QLabel>
#include <QSize>
#include <array>
#include <memory>

class QTextDocument;

namespace velmora {

// A word-wrapped, selectable text whose sizes are measured on a document of its own. A
// selectable label measures on the document it paints from: it fills that document first, lays
// it out at its current width, and puts the width back after every measure, so each answer cost
// two layouts of the text, and a label never shown paid for being drawn. Here the label's own
// document is filled only when it paints; its size hints and its height for each width are those
// of the plain label, measured once. Layouts ask a label for heights on every pass over its
// column (a scroll area for two widths, with and without its bar), nested in tabs or forms for up
// to about eight widths, coming back to them, so sixteen are kept; every width wide enough that
// no line can wrap has the same height, measured once. Labels with a frame, margin or indent
// measure as the plain label does, and so does an empty one. The text of a built node never
// changes: a change builds the node again. UI thread.
class ScenarioSduiTextLabel : public QLabel {
    Q_OBJECT
public:
    ScenarioSduiTextLabel(const QString& text, QWidget* parent);
    ~ScenarioSduiTextLabel() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    bool measuresOwnDocument() const;
    // The label's size when its text is laid out `width` wide; -1 for the document's own shape.
    QSize sizeForWidth(int width) const;
    int measuredHeightForWidth(int width) const;
    // Whether a text of this label's width can show every line unwrapped.
    bool fitsUnwrapped(int width) const;
    void forgetMeasures();

    struct Measure {
        int width = -1;
        int height = 0;
    };
    mutable std::unique_ptr<QTextDocument> _document;
    mutable bool _hintsValid = false;
    mutable QSize _sizeHint;
    mutable QSize _minimumSizeHint;
    // The latest widths first.
    mutable std::array<Measure, 16> _measured;
    // The widest line unwrapped plus what a last glyph may overhang; negative until measured,
    // infinite for texts whose lines this cannot tell (tabs, other control characters).
    mutable qreal _unwrappedWidth = -1;
    mutable int _unwrappedHeight = -1;
};

}  // namespace velmora

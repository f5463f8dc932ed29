#pragma once

#include <QLabel>
#include <array>

namespace velmora {

// A word-wrapped, selectable text whose height for a width is measured once per width. Layouts
// ask a label for it on every pass over its column (a scroll area for two widths, with and
// without its bar), and a selectable label lays its text out anew each time (twice: it puts its
// width back), which made one change of a large screen cost a layout of every text. A first build
// asks a label nested in tabs or forms for up to about eight widths and comes back to them, so
// sixteen are kept. Every width wide enough that no line can wrap has the same height, measured
// once. The text of a built node never changes: a change builds the node again. UI thread.
class ScenarioSduiTextLabel : public QLabel {
    Q_OBJECT
public:
    ScenarioSduiTextLabel(const QString& text, QWidget* parent);

    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    // Whether a text of this label's width can show every line unwrapped.
    bool fitsUnwrapped(int width) const;
    void forgetMeasures();

    struct Measure {
        int width = -1;
        int height = 0;
    };
    // The latest widths first.
    mutable std::array<Measure, 16> _measured;
    // The widest line unwrapped plus what a last glyph may overhang; negative until measured,
    // infinite for texts whose lines this cannot tell (tabs, other control characters).
    mutable qreal _unwrappedWidth = -1;
    mutable int _unwrappedHeight = -1;
};

}  // namespace velmora

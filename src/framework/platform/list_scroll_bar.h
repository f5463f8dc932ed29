#pragma once

#include <QRect>
#include <QScrollBar>
#include <QSize>
#include <optional>

namespace framework {

// A scroll bar that paints only what changes of it. A long list changes its range and value in
// almost every frame while it grows, and the handle moves by less than a pixel for most of them:
// a plain QScrollBar repaints all of itself for each, groove included (Fusion fills it with a
// gradient, row by row). This one compares the style's handle rectangle and whether the range is
// empty with those it last painted: it asks for no paint when they are the same, and when only
// the handle moved, for the rows of the old and the new handle (with a margin for its frame),
// since the window keeps the rest of the bar's pixels. That is exact only where the style draws
// all but the handle the same wherever the handle is, and opaque (Fusion does; a style that draws
// the pages beside the handle, or a palette that leaves pixels see-through, does not): the bar
// checks it once per style, palette, size, orientation, direction and enabled state by drawing
// itself without the handle at both ends of a range, and repaints whole where it fails.
// Hover, press, enabling and resizing repaint as in QScrollBar. UI thread only.
class ListScrollBar : public QScrollBar {
    Q_OBJECT

public:
    explicit ListScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Look {
        QRect handle;
        bool empty = false;
        bool operator==(const Look&) const = default;
    };
    Look look() const;
    // The rows (or columns) that drawing `handle` may touch, across the whole bar.
    QRect band(const QRect& handle) const;
    // Whether the style draws everything but the handle opaque and the same wherever it is.
    bool restStaysPut();
    bool drawsRestAlike() const;

    struct Probed {
        QSize size;
        Qt::Orientation orientation;
        Qt::LayoutDirection direction;
        bool enabled;
        bool operator==(const Probed&) const = default;
    };
    std::optional<Look> _painted;
    std::optional<Probed> _probed;
    bool _restStaysPut = false;
};

}  // namespace framework

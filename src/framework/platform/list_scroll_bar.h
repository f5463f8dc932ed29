#pragma once

#include <QImage>
#include <QRect>
#include <QScrollBar>
#include <QSize>
#include <QStyle>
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
// checks it once per style, palette, size, pixel ratio, orientation, direction and enabled state by
// drawing itself without the handle at both ends of a range, and repaints whole where it fails.
// Where it holds, and the handle drawn over that rest shows what the style draws in one go (the
// check draws both with the handle at either end), a paint with no mouse over or on the bar
// copies the rest from a picture kept of it and draws only the handle. Hover, press, enabling
// and resizing repaint as in QScrollBar. UI thread only.
class ListScrollBar : public QScrollBar {
    Q_OBJECT

public:
    explicit ListScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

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
    // Also finds whether the handle drawn over the rest shows what the style draws in one go.
    bool drawsRestAlike();
    bool drawsHandleOverRest(const QImage& rest) const;
    // Paints the kept picture of all but the handle, then the handle; false where it may not.
    bool paintOverRest();

    struct Probed {
        QSize size;
        qreal ratio;
        Qt::Orientation orientation;
        Qt::LayoutDirection direction;
        bool enabled;
        bool operator==(const Probed&) const = default;
    };
    std::optional<Look> _painted;
    std::optional<Probed> _probed;
    bool _restStaysPut = false;
    bool _handleOverRest = false;
    // The picture of all but the handle, for the look it was drawn in.
    struct Rest {
        QSize size;
        qreal ratio = 0;
        QStyle::State state;
        qint64 palette = 0;
        Qt::Orientation orientation;
        Qt::LayoutDirection direction;
        bool empty = false;
        bool operator==(const Rest&) const = default;
    };
    std::optional<Rest> _rest;
    QImage _restPicture;
    // What the style draws before the handle: the bar without the handle and the arrows.
    QImage _underPicture;
    bool _pressed = false;
};

}  // namespace framework

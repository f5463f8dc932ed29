#pragma once

#include <QRect>
#include <QScrollBar>
#include <optional>

namespace framework {

// A scroll bar that paints itself again only when what the style draws of it changes. A long
// list changes its range and value in almost every frame while it grows, and the handle moves
// by less than a pixel for most of them: a plain QScrollBar repaints for each. This one compares
// the style's handle rectangle and whether the range is empty with those it last painted, and
// asks for a paint only when they differ. Hover, press, enabling and resizing repaint as in
// QScrollBar. UI thread only.
class ListScrollBar : public QScrollBar {
    Q_OBJECT

public:
    explicit ListScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Look {
        QRect handle;
        bool empty = false;
        bool operator==(const Look&) const = default;
    };
    Look look() const;

    std::optional<Look> _painted;
};

}  // namespace framework

#pragma once

#include <QWidget>

namespace solution {

// The frame both norm drawers share: the surface colour, a thin outline along the left edge,
// rounded left corners (14) and two soft shadows cast to the left, painted inside its left
// margin.
class NormDrawerFrame : public QWidget {
public:
    static constexpr int kShadowMargin = 16;

    explicit NormDrawerFrame(int width, QWidget* parent = nullptr);
    // The drawer's width without the shadow margin.
    int drawerWidth() const { return _width; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int _width;
};

}  // namespace solution

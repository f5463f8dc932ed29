#pragma once

#include <QWidget>

#include "framework/theme/ui_theme.h"

namespace framework {

class DecoratedBox;

// The drop shadow of a DecoratedBox, painted by a sibling just below the box in its parent
// instead of by a QGraphicsEffect, which would draw the box and everything in it into a picture
// and blur that on every paint. The shadow is a blurred tile of the box's rounded outline, made
// once per look (colour, blur, corners) and stretched around the box; it matches the blur of
// QGraphicsDropShadowEffect for a box whose fill hides its children. The layer follows the
// box's geometry, visibility and stacking through follow(), which the box calls; it takes no
// mouse events. UI thread.
class BoxShadowLayer : public QWidget {
public:
    // A child of the box's parent.
    BoxShadowLayer(const DecoratedBox* box, BoxShadow shadow, QWidget* parent);

    // Puts the layer just under the box, over the box's outline, shown as the box is.
    void follow();

    // How far the blur reaches beyond the outline.
    static int reach(double blurRadius);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const DecoratedBox* _box;
    BoxShadow _shadow;
};

}  // namespace framework

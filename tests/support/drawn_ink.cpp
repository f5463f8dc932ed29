#include "support/drawn_ink.h"

#include <QImage>
#include <QWidget>
#include <cstdlib>

namespace testing_support {

int colourDistance(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
}

QColor drawnInk(QWidget* widget) {
    const QImage picture = widget->grab().toImage();
    const QColor background = picture.pixelColor(0, 0);
    QColor ink = background;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            if (colourDistance(pixel, background) > colourDistance(ink, background)) ink = pixel;
        }
    }
    return ink;
}

QColor blendedOver(const QColor& colour, const QColor& background) {
    const double a = colour.alphaF();
    const auto mix = [a](int top, int below) { return int(top * a + below * (1 - a) + 0.5); };
    return QColor(mix(colour.red(), background.red()), mix(colour.green(), background.green()),
                  mix(colour.blue(), background.blue()));
}

QColor expectedInk(QWidget* widget, const QColor& colour) {
    return blendedOver(colour, widget->grab().toImage().pixelColor(0, 0));
}

}  // namespace testing_support

#pragma once

#include <QColor>
#include <QPixmap>

namespace dizore {

// A disc of `radius` softened as by a normal blur of `sigma`, drawn once per radius, sigma and
// colour and then reused: a radial gradient instead of a blur pass each frame. The pixmap is
// centred on the disc and reaches radius + 3 sigma.
const QPixmap& glowPixmap(const QColor& color, double radius, double sigma);

}  // namespace dizore

#pragma once

#include <QColor>

class QWidget;

namespace testing_support {

// The sum of the red, green and blue differences of two colours.
int colourDistance(const QColor& a, const QColor& b);

// The colour of a widget's text as drawn: of the widget's picture, the pixel that stands out most
// from the picture's top-left corner, which the text must leave free (the core of a glyph). The
// widget must be shown and laid out.
QColor drawnInk(QWidget* widget);

// `colour` as it shows over `background`, its alpha taken into account.
QColor blendedOver(const QColor& colour, const QColor& background);

// The ink a widget's text in `colour` should draw: the colour over the background the widget's
// picture shows at its top-left corner.
QColor expectedInk(QWidget* widget, const QColor& colour);

}  // namespace testing_support

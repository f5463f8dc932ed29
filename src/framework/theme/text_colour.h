#pragma once

class QColor;
class QWidget;

namespace framework {

// Gives a label or button its text colour through its own style sheet ("color: …"), which then
// holds where a palette colour does not: on a row of a list (whose viewport makes the label draw
// in the palette's Text role), under an ancestor's style sheet that sets a colour, and after the
// widget is polished again (reparented, or a style sheet above it changed), which puts back the
// palette it had when first polished. The colour reaches the widget's children too. It replaces
// the widget's own style sheet; an invalid colour, or the one the widget already has from it,
// leaves the widget as it is (a recycled row may set it on every bind). UI thread.
void setTextColour(QWidget* widget, const QColor& colour);

}  // namespace framework

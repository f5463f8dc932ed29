#pragma once

#include <QPoint>

class QWidget;

namespace testing_support {

// Moves the pointer to `point` of `widget` (its coordinates) so that the widget sees the move.
// Qt drops a move to where the pointer already is, and an earlier test or repetition may have
// left it there: the pointer passes a neighbouring point of the widget first.
void movePointerTo(QWidget* widget, QPoint point);

}  // namespace testing_support

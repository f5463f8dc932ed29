#include "support/pointer_move.h"

#include <QTest>
#include <QWidget>

namespace testing_support {

void movePointerTo(QWidget* widget, QPoint point) {
    const QPoint neighbour = point.x() > 0 ? point - QPoint(1, 0) : point + QPoint(1, 0);
    QTest::mouseMove(widget, neighbour);
    QTest::mouseMove(widget, point);
}

}  // namespace testing_support

#include "support/drawn_frame.h"

#include <QImage>
#include <QWidget>
#include <algorithm>
#include <climits>

#include "support/drawn_ink.h"

namespace testing_support {

int frameContrast(QWidget* field) {
    QWidget* window = field->window();
    const QImage shot = window->grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    const QRect r(field->mapTo(window, QPoint(0, 0)) * ratio, field->size() * ratio);
    struct Side {
        QPoint outside;
        QPoint edge;
        QPoint inward;
    };
    // A point a quarter along each side, clear of rounded corners and of a centred text.
    const int qx = r.left() + r.width() / 4;
    const int qy = r.top() + r.height() / 4;
    const Side sides[] = {
        {{r.left() - 4, qy}, {r.left(), qy}, {1, 0}},
        {{r.right() + 4, qy}, {r.right(), qy}, {-1, 0}},
        {{qx, r.top() - 4}, {qx, r.top()}, {0, 1}},
        {{qx, r.bottom() + 4}, {qx, r.bottom()}, {0, -1}},
    };
    int least = INT_MAX;
    for (const Side& side : sides) {
        if (!shot.rect().contains(side.outside)) return 0;
        const QColor around = shot.pixelColor(side.outside);
        int most = 0;
        for (int step = 0; step < 2; ++step) {
            const QPoint p = side.edge + side.inward * step;
            most = std::max(most, colourDistance(shot.pixelColor(p), around));
        }
        least = std::min(least, most);
    }
    return least;
}

}  // namespace testing_support

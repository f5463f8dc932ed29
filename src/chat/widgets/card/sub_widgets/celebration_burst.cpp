#include "chat/widgets/card/sub_widgets/celebration_burst.h"

#include <QPainter>
#include <QtMath>
#include <algorithm>

namespace chat {

CelebrationBurst::CelebrationBurst(int width, int height, QWidget* parent) : QWidget(parent) {
    setFixedSize(width, height);
    _timer.setInterval(16);
    connect(&_timer, &QTimer::timeout, this, [this] {
        if (_clock.elapsed() >= kDurationMs) _timer.stop();
        update();
    });
}

void CelebrationBurst::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!_clock.isValid()) {
        _clock.start();
        _timer.start();
    }
}

void CelebrationBurst::paintEvent(QPaintEvent*) {
    if (!_clock.isValid()) return;
    const double t = std::min(1.0, double(_clock.elapsed()) / kDurationMs);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    static const QColor colours[] = {QColor(0xF4, 0x43, 0x36), QColor(0xFF, 0xC1, 0x07),
                                     QColor(0x4C, 0xAF, 0x50), QColor(0x21, 0x96, 0xF3),
                                     QColor(0x9C, 0x27, 0xB0)};
    const QPointF origin(width() / 2.0, height() * 0.45);
    const double reach = std::min(width(), height()) * 0.5;
    constexpr int kPieces = 48;
    p.setOpacity(1 - t * t);
    for (int i = 0; i < kPieces; ++i) {
        // A fixed spread per piece: the same burst every time.
        const double angle = (i * 137.5) * M_PI / 180;
        const double speed = 0.55 + 0.45 * ((i * 53) % 100) / 100.0;
        const double d = reach * speed * (1 - (1 - t) * (1 - t));
        const QPointF at =
            origin + QPointF(std::cos(angle) * d, std::sin(angle) * d + t * t * reach * 0.6);
        p.save();
        p.translate(at);
        p.rotate(i * 40 + t * 360);
        p.fillRect(QRectF(-4, -2, 8, 4), colours[i % 5]);
        p.restore();
    }
}

}  // namespace chat

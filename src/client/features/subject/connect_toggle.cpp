#include "client/features/subject/connect_toggle.h"

#include <QPainter>
#include <QTimerEvent>

namespace client {

ConnectToggle::ConnectToggle(QWidget* parent) : QAbstractButton(parent) {
    setFixedSize(60, 24);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [this] { Q_EMIT switchRequested(!_on); });
}

void ConnectToggle::setOn(bool on) {
    _on = on;
    update();
}

void ConnectToggle::setBusy(bool busy) {
    if (busy == _busy) return;
    _busy = busy;
    if (busy) {
        _spinTimer = startTimer(50);
    } else if (_spinTimer) {
        killTimer(_spinTimer);
        _spinTimer = 0;
    }
    update();
}

void ConnectToggle::timerEvent(QTimerEvent* event) {
    if (event->timerId() != _spinTimer) return QAbstractButton::timerEvent(event);
    _angle = (_angle + 30) % 360;
    update();
}

void ConnectToggle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(_on ? QColor(0x4C, 0xAF, 0x50) : QColor(0x9E, 0x9E, 0x9E));
    p.drawRoundedRect(track, 12, 12);
    const QRectF knob = _on ? QRectF(width() - 22, 2, 20, 20) : QRectF(2, 2, 20, 20);
    p.setBrush(Qt::white);
    p.drawEllipse(knob);
    p.setPen(QPen(_on ? QColor(0x4C, 0xAF, 0x50) : QColor(0xF4, 0x43, 0x36), 2));
    if (_busy) {
        p.drawArc(knob.adjusted(4, 4, -4, -4), _angle * 16, 270 * 16);
    } else if (_on) {
        p.drawPolyline(QPolygonF({knob.center() + QPointF(-5, 0), knob.center() + QPointF(-1, 4),
                                  knob.center() + QPointF(5, -4)}));
    } else {
        p.drawArc(knob.adjusted(5, 5, -5, -5), 120 * 16, 300 * 16);
        p.drawLine(knob.center() + QPointF(0, -6), knob.center());
    }
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPixelSize(12);
    p.setFont(font);
    const QRectF label =
        _on ? QRectF(4, 0, width() - 28, height()) : QRectF(24, 0, width() - 28, height());
    p.drawText(label, Qt::AlignCenter, _on ? QStringLiteral("开") : QStringLiteral("关"));
}

}  // namespace client

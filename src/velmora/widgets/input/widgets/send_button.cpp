#include "velmora/widgets/input/widgets/send_button.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include "framework/platform/kit_icon.h"
#include "framework/platform/picker_keys.h"
#include "framework/theme/focus_ring_paint.h"
#include "velmora/widgets/common/chat_widget_kit.h"

namespace velmora {

namespace {

QColor blendSendColors(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

}  // namespace

SendButton::SendButton(QWidget* parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("sendButton"));
    setFixedSize(40, 40);
    setCursor(Qt::PointingHandCursor);
    // Tab reaches it from the field, so a running answer can be stopped from the keyboard; a
    // click leaves the focus in the field.
    setFocusPolicy(Qt::TabFocus);
    setToolTip(QStringLiteral("发送"));
    _fade.setDuration(200);
    connect(&_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        _mix = v.toDouble();
        update();
    });
    _spin.setDuration(1000);
    _spin.setStartValue(0.0);
    _spin.setEndValue(360.0);
    _spin.setLoopCount(-1);
    connect(&_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        _angle = v.toDouble();
        update();
    });
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (_typing)
            Q_EMIT stopRequested();
        else
            Q_EMIT sendRequested();
    });
}

void SendButton::setTyping(bool typing) {
    if (typing == _typing) return;
    _typing = typing;
    setToolTip(typing ? QStringLiteral("停止") : QStringLiteral("发送"));
    _fade.stop();
    _fade.setStartValue(_mix);
    _fade.setEndValue(typing ? 1.0 : 0.0);
    _fade.start();
    if (typing)
        _spin.start();
    else
        _spin.stop();
}

void SendButton::paintEvent(QPaintEvent*) {
    const framework::ColorScheme& scheme = chatScheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
    const QColor fill = blendSendColors(scheme.primary, scheme.error, _mix);
    p.setPen(Qt::NoPen);
    p.setBrush(isDown() ? fill.darker(115) : fill);
    p.drawEllipse(box);

    if (_mix < 1) {
        p.setOpacity(1 - _mix);
        const QPixmap arrow = framework::kitIconPixmap(QStringLiteral("arrow_upward"),
                                                       scheme.onPrimary, 20, devicePixelRatioF());
        p.drawPixmap(QPointF(width() / 2.0 - 10, height() / 2.0 - 10), arrow);
    }
    if (_mix > 0) {
        p.setOpacity(_mix);
        const QRectF square(width() / 2.0 - 6, height() / 2.0 - 6, 12, 12);
        p.setBrush(scheme.onPrimary);
        p.drawRoundedRect(square, 2, 2);
        QPen ring(scheme.error.lighter(160), 2);
        ring.setCapStyle(Qt::RoundCap);
        p.setPen(ring);
        p.setBrush(Qt::NoBrush);
        const QRectF arc = QRectF(rect()).adjusted(1, 1, -1, -1);
        p.drawArc(arc, int(-_angle * 16), 100 * 16);
    }
    p.setOpacity(1);
    framework::paintFocusRing(p, *this, width() / 2.0);
}

void SendButton::keyPressEvent(QKeyEvent* event) {
    if (!framework::clickOnEnter(*this, *event)) QAbstractButton::keyPressEvent(event);
}

}  // namespace velmora

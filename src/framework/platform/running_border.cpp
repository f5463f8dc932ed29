#include "framework/platform/running_border.h"

#include <QConicalGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace framework {

RunningBorder::RunningBorder(QWidget* child, QColor first, QColor second, int width,
                             QWidget* parent)
    : QWidget(parent),
      _first(std::move(first)),
      _second(std::move(second)),
      _width(width),
      _animation(new QVariantAnimation(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(width, width, width, width);
    layout->addWidget(child);
    _animation->setStartValue(0.0);
    _animation->setEndValue(1.0);
    _animation->setDuration(kLoopMs);
    _animation->setLoopCount(-1);
    connect(_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        _phase = v.toDouble();
        update();
    });
    _animation->start();
}

void RunningBorder::setActive(bool active) {
    if (active == _active) return;
    _active = active;
    if (active) {
        _animation->start();
    } else {
        _animation->stop();
    }
    update();
}

void RunningBorder::paintEvent(QPaintEvent*) {
    if (!_active) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box =
        QRectF(rect()).adjusted(_width / 2.0, _width / 2.0, -_width / 2.0, -_width / 2.0);
    QConicalGradient gradient(box.center(), -360.0 * _phase);
    gradient.setColorAt(0.0, _first);
    gradient.setColorAt(0.5, _second);
    gradient.setColorAt(1.0, _first);
    QPen pen(QBrush(gradient), _width);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box, 6, 6);
}

}  // namespace framework

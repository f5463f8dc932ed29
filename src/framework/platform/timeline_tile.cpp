#include "framework/platform/timeline_tile.h"

#include <QBoxLayout>
#include <QPainter>

namespace framework {

TimelineTile::TimelineTile(QWidget* content, TimelineTileOptions options, QWidget* parent)
    : QWidget(parent), _content(content), _options(options) {
    const int extent = qCeil(_options.axisExtent);
    QBoxLayout* layout = nullptr;
    if (_options.axis == Qt::Vertical) {
        layout = new QHBoxLayout(this);
        layout->setContentsMargins(extent, 0, 0, 0);
    } else {
        layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, extent, 0, 0);
    }
    layout->setSpacing(0);
    if (_content) layout->addWidget(_content);
}

QPointF TimelineTile::indicatorCentre() const {
    const double across = _options.axisExtent / 2;
    const double pos = std::clamp(_options.indicatorPosition, 0.0, 1.0);
    if (_options.axis == Qt::Vertical) return {across, height() * pos};
    return {width() * pos, across};
}

void TimelineTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = indicatorCentre();
    const double r = _options.indicatorSize / 2;
    const bool vertical = _options.axis == Qt::Vertical;
    const double length = vertical ? height() : width();
    const double at = vertical ? centre.y() : centre.x();
    p.setPen(Qt::NoPen);
    p.setBrush(_options.lineColor);
    const double t = _options.lineThickness;
    auto segment = [&](double from, double to) {
        if (to <= from) return;
        if (vertical) {
            p.drawRect(QRectF(centre.x() - t / 2, from, t, to - from));
        } else {
            p.drawRect(QRectF(from, centre.y() - t / 2, to - from, t));
        }
    };
    if (!_options.isFirst) segment(0, at - r);
    if (!_options.isLast) segment(at + r, length);
    const double stroke = 2;
    if (_options.indicatorFilled) {
        p.setBrush(_options.indicatorColor);
        p.drawEllipse(centre, r, r);
    } else {
        p.setBrush(Qt::white);
        p.setPen(QPen(_options.indicatorColor, stroke));
        p.drawEllipse(centre, r - stroke / 2, r - stroke / 2);
    }
}

}  // namespace framework

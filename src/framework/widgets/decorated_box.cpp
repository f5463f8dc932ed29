#include "framework/widgets/decorated_box.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace framework {

QPainterPath roundedBoxPath(const QRectF& r, const CornerRadii& radii) {
    auto clampRadius = [&r](double v) { return qBound(0.0, v, qMin(r.width(), r.height()) / 2); };
    const double tl = clampRadius(radii.topLeft);
    const double tr = clampRadius(radii.topRight);
    const double br = clampRadius(radii.bottomRight);
    const double bl = clampRadius(radii.bottomLeft);
    QPainterPath path;
    path.moveTo(r.left() + tl, r.top());
    path.lineTo(r.right() - tr, r.top());
    if (tr > 0) path.arcTo(QRectF(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(r.right(), r.bottom() - br);
    if (br > 0) path.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(r.left() + bl, r.bottom());
    if (bl > 0) path.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(r.left(), r.top() + tl);
    if (tl > 0) path.arcTo(QRectF(r.left(), r.top(), 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    return path;
}

QColor colorWithAlpha(QColor color, int alpha) {
    color.setAlpha(alpha);
    return color;
}

QColor colorWithOpacity(QColor color, double opacity) {
    color.setAlphaF(opacity);
    return color;
}

DecoratedBox::DecoratedBox(QWidget* child, BoxDecoration decoration, double width, double height,
                           QWidget* parent)
    : QWidget(parent),
      _decoration(std::move(decoration)),
      _child(child),
      _fixedWidth(width > 0),
      _fixedHeight(height > 0) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(_decoration.margin + _decoration.borderWidths + _decoration.padding);
    if (_child) {
        _child->setParent(this);
        layout->addWidget(_child);
    }
    const QMargins& m = _decoration.margin;
    if (_fixedWidth) setFixedWidth(qRound(width) + m.left() + m.right());
    if (_fixedHeight) setFixedHeight(qRound(height) + m.top() + m.bottom());
    if (_decoration.shadow) {
        auto* effect = new QGraphicsDropShadowEffect(this);
        effect->setColor(_decoration.shadow->color);
        effect->setOffset(_decoration.shadow->offset);
        effect->setBlurRadius(_decoration.shadow->blurRadius);
        setGraphicsEffect(effect);
    }
}

QColor DecoratedBox::fillColor() const {
    return _decoration.fill ? _decoration.fill() : QColor(Qt::transparent);
}

QRectF DecoratedBox::boxRect() const { return QRectF(rect().marginsRemoved(_decoration.margin)); }

void DecoratedBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF outer = boxRect();
    const QPainterPath outerPath = roundedBoxPath(outer, _decoration.radii);
    const QMargins& w = _decoration.borderWidths;
    const QRectF innerRect = outer.adjusted(w.left(), w.top(), -w.right(), -w.bottom());
    const CornerRadii& r = _decoration.radii;
    const QPainterPath innerPath =
        roundedBoxPath(innerRect, {qMax(0.0, r.topLeft - qMax(w.left(), w.top())),
                                   qMax(0.0, r.topRight - qMax(w.right(), w.top())),
                                   qMax(0.0, r.bottomRight - qMax(w.right(), w.bottom())),
                                   qMax(0.0, r.bottomLeft - qMax(w.left(), w.bottom()))});
    painter.setPen(Qt::NoPen);
    if (_decoration.borderColor.isValid() && !w.isNull()) {
        painter.setBrush(_decoration.borderColor);
        painter.drawPath(outerPath.subtracted(innerPath));
    }
    painter.setBrush(fillColor());
    painter.drawPath(_decoration.borderColor.isValid() ? innerPath : outerPath);
}

}  // namespace framework

#include "framework/widgets/decorated_box.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>
#include <QSplitter>
#include <QVBoxLayout>
#include <cmath>

#include "framework/widgets/box_shadow_layer.h"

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
      _fixedWidth(width > 0 && std::isfinite(width)),
      _fixedHeight(height > 0 && std::isfinite(height)) {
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
        // A filled box hides its children, so its shadow is that of its outline, painted beside
        // it; without a fill it is that of the children's pixels, which only an effect draws.
        _layeredShadow = fillColor().alpha() > 0;
        if (_layeredShadow) {
            placeShadow();
        } else {
            useShadowEffect();
        }
    }
}

DecoratedBox::~DecoratedBox() { delete _shadowLayer; }

void DecoratedBox::useShadowEffect() {
    auto* effect = new QGraphicsDropShadowEffect(this);
    effect->setColor(_decoration.shadow->color);
    effect->setOffset(_decoration.shadow->offset);
    effect->setBlurRadius(_decoration.shadow->blurRadius);
    setGraphicsEffect(effect);
}

void DecoratedBox::placeShadow() {
    QWidget* parent = parentWidget();
    if (!parent) {
        delete _shadowLayer;
        return;
    }
    // A splitter would take the layer for a pane of its own.
    if (qobject_cast<QSplitter*>(parent)) {
        _layeredShadow = false;
        delete _shadowLayer;
        useShadowEffect();
        return;
    }
    if (!_shadowLayer) {
        _shadowLayer = new BoxShadowLayer(this, *_decoration.shadow, parent);
    } else if (_shadowLayer->parentWidget() != parent) {
        _shadowLayer->setParent(parent);
    }
    _shadowLayer->follow();
}

bool DecoratedBox::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    switch (event->type()) {
        case QEvent::ParentChange:
            if (_layeredShadow) placeShadow();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
        case QEvent::ZOrderChange:
            if (_shadowLayer) _shadowLayer->follow();
            break;
        default:
            break;
    }
    return handled;
}

QColor DecoratedBox::fillColor() const {
    return _decoration.fill ? _decoration.fill() : QColor(Qt::transparent);
}

QWidget* DecoratedBox::shadowLayer() const { return _shadowLayer.data(); }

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

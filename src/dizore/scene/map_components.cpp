#include "dizore/scene/map_components.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

#include "dizore/runtime/map_runtime_controller.h"
#include "dizore/scene/glow_pixmap.h"
#include "dizore/scene/scene_world.h"

namespace dizore {

namespace {

QColor withAlpha(QRgb rgb, double alpha) {
    QColor colour = QColor::fromRgb(rgb);
    colour.setAlphaF(alpha);
    return colour;
}

QPen roundPen(const QColor& colour, double width) {
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

}  // namespace

RectangleComponent::RectangleComponent(QRectF rect, QBrush brush, QPen pen, double priority)
    : SceneComponent(priority), _rect(rect), _brush(std::move(brush)), _pen(std::move(pen)) {}

QRectF RectangleComponent::localBounds() const {
    const double half = _pen.style() == Qt::NoPen ? 0 : _pen.widthF() / 2;
    return _rect.adjusted(-half, -half, half, half);
}

void RectangleComponent::render(QPainter& painter) {
    painter.setPen(_pen);
    painter.setBrush(_brush);
    painter.drawRect(_rect);
}

RegionComponent::RegionComponent(const MapRegion& region, MapRuntimeController* controller)
    : SceneComponent(region.zIndex), _region(region), _controller(controller) {
    const QRectF box = region.bounds();
    setPosition(box.topLeft());
    for (const QPointF& vertex : region.path) _local.append(vertex - box.topLeft());
}

QColor RegionComponent::outlineColor(MapRegionState state) {
    switch (state) {
        case MapRegionState::locked:
            return withAlpha(0xE2E8F0, 0.92);
        case MapRegionState::disabled:
            return withAlpha(0x94A3B8, 0.92);
        case MapRegionState::normal:
        case MapRegionState::highlighted:
            break;
    }
    return withAlpha(0xF8FAFC, 0.92);
}

bool RegionComponent::showsOutline() const { return _controller->selectedRegionId() == _region.id; }

void RegionComponent::onLoad() {
    _listener =
        QObject::connect(_controller, &MapRuntimeController::changed, [this] { syncPaint(); });
    syncPaint();
    auto name = std::make_unique<RegionNameComponent>(_region.name);
    // The name sits at the bounds' centre, in this component's coordinates.
    name->setPosition(_region.bounds().center() - position());
    name->setPriority(143);
    add(std::move(name));
}

void RegionComponent::onRemove() { QObject::disconnect(_listener); }

void RegionComponent::syncPaint() { _fill = QBrush(Qt::transparent); }

QRectF RegionComponent::localBounds() const { return _local.boundingRect().adjusted(-3, -3, 3, 3); }

void RegionComponent::render(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(_fill);
    painter.drawPolygon(_local);
    if (!showsOutline()) return;
    painter.setPen(roundPen(outlineColor(_controller->stateFor(_region.id)), 4));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(_local);
}

RegionNameComponent::RegionNameComponent(QString text) : _text(std::move(text)) {
    _font.setPixelSize(18);
    _font.setWeight(QFont::Bold);
    const QFontMetricsF metrics(_font);
    _textSize = QSizeF(metrics.horizontalAdvance(_text), metrics.height());
    // The shadow: the text in #AA000000, blurred by drawing it small and scaling it back up.
    const int pad = 8;
    QImage small(static_cast<int>(std::ceil(_textSize.width() + 2 * pad)) / 4 + 1,
                 static_cast<int>(std::ceil(_textSize.height() + 2 * pad)) / 4 + 1,
                 QImage::Format_ARGB32_Premultiplied);
    small.fill(Qt::transparent);
    QPainter painter(&small);
    painter.scale(0.25, 0.25);
    painter.setFont(_font);
    painter.setPen(QColor::fromRgba(0xAA000000));
    painter.drawText(QRectF(QPointF(pad, pad), _textSize), Qt::AlignCenter, _text);
    painter.end();
    _shadow = small.scaled(small.size() * 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QRectF RegionNameComponent::localBounds() const {
    return QRectF(QPointF(-_textSize.width() / 2 - 8, -_textSize.height() / 2 - 8),
                  _textSize + QSizeF(16, 16));
}

void RegionNameComponent::render(QPainter& painter) {
    const QPointF topLeft(-_textSize.width() / 2, -_textSize.height() / 2);
    painter.drawImage(topLeft - QPointF(8, 8), _shadow);
    painter.setFont(_font);
    painter.setPen(QColor::fromRgb(0xF8FAFC));
    painter.drawText(QRectF(topLeft, _textSize), Qt::AlignCenter, _text);
}

MapActorComponent::MapActorComponent(double speed) : SceneComponent(120), _speed(speed) {}

void MapActorComponent::followPath(QList<QPointF> points) {
    if (points.size() < 2) return;
    _waypoints = std::move(points);
    _targetIndex = 1;
    setPosition(_waypoints.first());
}

void MapActorComponent::update(double dt) {
    updateMovement(dt);
    _trailTimer += dt;
    if (_trailTimer >= 0.06) {
        _trailTimer = 0;
        emitTrail();
    }
}

void MapActorComponent::updateMovement(double dt) {
    if (_waypoints.size() < 2 || _targetIndex >= _waypoints.size()) return;
    const QPointF target = _waypoints[_targetIndex];
    const QPointF d = target - position();
    const double distance = std::hypot(d.x(), d.y());
    if (distance <= 0.001) {
        ++_targetIndex;
        return;
    }
    const double step = _speed * dt;
    if (distance <= step) {
        setPosition(target);
        ++_targetIndex;
    } else {
        setPosition(position() + d * (step / distance));
    }
}

void MapActorComponent::emitTrail() {
    if (!world()) return;
    auto particle = std::make_unique<TrailParticleComponent>();
    particle->setPosition(position());
    world()->root().add(std::move(particle));
}

QRectF MapActorComponent::localBounds() const { return QRectF(-90, -90, 180, 180); }

void MapActorComponent::render(QPainter& painter) {
    const QPixmap& glow = glowPixmap(withAlpha(0x38BDF8, 0.22), 38, 14);
    painter.drawPixmap(QPointF(-glow.width() / 2.0, -glow.height() / 2.0), glow);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgb(0x0EA5E9));
    painter.drawEllipse(QPointF(0, 0), 20, 20);
    painter.setBrush(QColor::fromRgb(0xF8FAFC));
    painter.drawEllipse(QPointF(0, 0), 8.4, 8.4);
}

TrailParticleComponent::TrailParticleComponent() : SceneComponent(90) {
    for (int i = 0; i < 3; ++i) {
        const double a = (i + 1) * 0.72 * std::numbers::pi;
        _velocities[i] = QPointF(22 * std::cos(a), 22 * std::sin(a));
    }
}

void TrailParticleComponent::update(double dt) {
    _age += dt;
    if (_age >= 0.65) {
        removeFromParent();
        return;
    }
    // Velocity v with acceleration -0.6 v: the offset is v (t - 0.3 t^2).
    for (int i = 0; i < 3; ++i) _offsets[i] = _velocities[i] * (_age - 0.3 * _age * _age);
}

QRectF TrailParticleComponent::localBounds() const { return QRectF(-24, -24, 48, 48); }

void TrailParticleComponent::render(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(0x67E8F9, 0.42));
    for (const QPointF& offset : _offsets) painter.drawEllipse(offset, 4, 4);
}

NavigationPathComponent::NavigationPathComponent(MapNavigationPath path, double strokeWidth,
                                                 bool transient)
    : SceneComponent(transient ? 170 : 160),
      _path(std::move(path)),
      _strokeWidth(strokeWidth),
      _transient(transient) {}

void NavigationPathComponent::update(double dt) {
    if (!_transient) return;
    _remainingLife -= dt;
    if (_remainingLife <= 0) removeFromParent();
}

QRectF NavigationPathComponent::localBounds() const {
    const double margin = 1.8 * _strokeWidth + 30;
    return QPolygonF(_path.points).boundingRect().adjusted(-margin, -margin, margin, margin);
}

void NavigationPathComponent::render(QPainter& painter) {
    if (_path.points.size() < 2) return;
    const QPolygonF line(_path.points);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // The glow is the wide faint stroke unblurred: softening it with more strokes doubled the
    // frame time of a travelling actor.
    const double glowAlpha = _transient ? 0.16 : 0.10;
    painter.setPen(roundPen(withAlpha(0xFACC15, glowAlpha), 1.8 * _strokeWidth));
    painter.drawPolyline(line);
    painter.setPen(roundPen(withAlpha(0xFACC15, _transient ? 0.9 : 0.72), _strokeWidth));
    painter.drawPolyline(line);
}

}  // namespace dizore

#include "dizore/widgets/dizore_map_view.h"

#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "dizore/runtime/map_runtime_controller.h"
#include "dizore/scene/flame_map_game.h"

namespace dizore {

namespace {

constexpr double kTapSlop = 4;
// One wheel notch (120 units) zooms by this factor.
constexpr double kWheelStep = 1.1;

}  // namespace

DizoreMapView::DizoreMapView(Settings settings, QWidget* parent)
    : QWidget(parent), _settings(std::move(settings)), _controller(_settings.controller) {
    setObjectName(QStringLiteral("dizoreMapView"));
    setMouseTracking(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_AcceptTouchEvents);
    _controller->attachBundle(_settings.bundle);
    _zoom = clampZoom(_settings.initialZoom);
    _position = _settings.initialPosition;
    _game = createGame();
}

DizoreMapView::~DizoreMapView() = default;

double DizoreMapView::clampZoom(double zoom) const {
    return std::max(_settings.minZoom, std::min(_settings.maxZoom, zoom));
}

std::unique_ptr<FlameMapGame> DizoreMapView::createGame() {
    auto game = std::make_unique<FlameMapGame>(_controller, _position,
                                               _settings.runtimeOptions.copyWith(), _zoom);
    game->load();
    connect(game.get(), &SceneWorld::advanced, this, qOverload<>(&QWidget::update));
    connect(game.get(), &FlameMapGame::cameraChanged, this, qOverload<>(&QWidget::update));
    if (isVisible()) game->start();
    return game;
}

void DizoreMapView::setSettings(Settings settings) {
    const QPointF previousPosition = _settings.initialPosition;
    _settings = std::move(settings);
    if (_settings.controller == _controller) {
        if (_settings.initialPosition == previousPosition) return;
        _zoom = clampZoom(_settings.initialZoom);
        _position = _settings.initialPosition;
        _game->setCameraTransform(_position, _zoom);
        return;
    }
    _controller = _settings.controller;
    _controller->attachBundle(_settings.bundle);
    _game = createGame();
    update();
}

QPointF DizoreMapView::screenToMap(const QPointF& viewPoint) const {
    return _position + viewPoint / _zoom;
}

void DizoreMapView::tapAt(const QPointF& mapPoint) { handleTapUp((mapPoint - _position) * _zoom); }

void DizoreMapView::handleScaleStart(const QPointF& focal) {
    _gestureFocal = focal;
    _gesturePosition = _position;
    _gestureZoom = _zoom;
}

void DizoreMapView::handleScaleUpdate(double scale, const QPointF& focal) {
    const double z = clampZoom(_gestureZoom * scale);
    const QPointF anchor = _gesturePosition + _gestureFocal / _gestureZoom;
    _zoom = z;
    _position = clampPosition(anchor - focal / z);
    _game->setCameraTransform(_position, _zoom);
}

QPointF DizoreMapView::clampPosition(const QPointF& p) const {
    if (width() <= 0 || height() <= 0) return p;
    const QSizeF map = _settings.bundle.size();
    const double maxX = std::max(0.0, map.width() - width() / _zoom);
    const double maxY = std::max(0.0, map.height() - height() / _zoom);
    return QPointF(std::clamp(p.x(), 0.0, maxX), std::clamp(p.y(), 0.0, maxY));
}

void DizoreMapView::handleTapUp(const QPointF& viewPoint) {
    const std::optional<MapRegion> region = _controller->hitTest(screenToMap(viewPoint));
    if (!region) {
        _controller->clearSelection();
        return;
    }
    _controller->selectRegion(region->id);
    if (_settings.onRegionTap) _settings.onRegionTap(*region);
}

void DizoreMapView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const double zoom = _game->cameraZoom();
    const QPointF origin = _game->cameraPosition();
    painter.scale(zoom, zoom);
    painter.translate(-origin);
    _game->render(painter, QRectF(origin, QSizeF(size()) / zoom));
}

void DizoreMapView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    _pressPoint = event->position();
    _dragging = false;
    handleScaleStart(event->position());
}

void DizoreMapView::mouseMoveEvent(QMouseEvent* event) {
    if (!_pressPoint || !(event->buttons() & Qt::LeftButton)) return;
    if (!_dragging && (event->position() - *_pressPoint).manhattanLength() <= kTapSlop) return;
    _dragging = true;
    handleScaleUpdate(1, event->position());
}

void DizoreMapView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !_pressPoint) return;
    const bool tap = !_dragging && (event->position() - *_pressPoint).manhattanLength() <= kTapSlop;
    _pressPoint.reset();
    _dragging = false;
    if (tap) handleTapUp(event->position());
}

void DizoreMapView::wheelEvent(QWheelEvent* event) {
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0) return;
    handleScaleStart(event->position());
    handleScaleUpdate(std::pow(kWheelStep, notches), event->position());
    event->accept();
}

bool DizoreMapView::event(QEvent* event) {
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        const QPointF focal = gesture->position();
        switch (gesture->gestureType()) {
            case Qt::BeginNativeGesture:
                _pinchScale = 1;
                handleScaleStart(focal);
                return true;
            case Qt::ZoomNativeGesture:
                _pinchScale *= 1 + gesture->value();
                handleScaleUpdate(_pinchScale, focal);
                return true;
            default:
                break;
        }
    }
    return QWidget::event(event);
}

void DizoreMapView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    _game->start();
}

void DizoreMapView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    _game->stop();
}

}  // namespace dizore

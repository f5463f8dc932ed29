#include "dizore/scene/flame_map_game.h"

#include <stdexcept>

#include "dizore/dizore_logging.h"
#include "dizore/runtime/map_runtime_controller.h"
#include "dizore/scene/island_atmosphere_component.h"
#include "dizore/scene/map_components.h"

namespace dizore {

FlameMapGame::FlameMapGame(MapRuntimeController* controller, QPointF cameraPosition,
                           FlameMapRuntimeOptions options, double cameraZoom, QObject* parent)
    : SceneWorld(parent),
      _controller(controller),
      _bundle(controller->bundle() ? *controller->bundle()
                                   : throw std::invalid_argument("no bundle attached")),
      _options(std::move(options)),
      _cameraPosition(cameraPosition),
      _cameraZoom(cameraZoom) {}

FlameMapGame::~FlameMapGame() { QObject::disconnect(_actorListener); }

void FlameMapGame::setCameraTransform(QPointF position, double zoom) {
    _cameraPosition = position;
    _cameraZoom = zoom;
    if (_cameraReady) applyCameraTransform();
}

void FlameMapGame::applyCameraTransform() {
    _viewfinderPosition = _cameraPosition;
    _viewfinderZoom = _cameraZoom;
    Q_EMIT cameraChanged();
}

void FlameMapGame::load() {
    if (_loaded) return;
    _loaded = true;
    _cameraReady = true;
    applyCameraTransform();
    const QRectF mapRect(QPointF(0, 0), _bundle.size());
    QColor backdrop = QColor::fromRgb(0x0F172A);
    backdrop.setAlphaF(0.14);
    root().add(std::make_unique<RectangleComponent>(mapRect, backdrop, Qt::NoPen, -2));
    if (_bundle.timeAware()) {
        _atmosphere = root().add(std::make_unique<IslandAtmosphereComponent>(_bundle.size()));
        _atmosphere->setOverride(std::nullopt, std::nullopt);
    }
    for (const MapRegion& region : _bundle.regionsByPaintOrder())
        root().add(std::make_unique<RegionComponent>(region, _controller));
    _actor = root().add(std::make_unique<MapActorComponent>(_options.actorSpeed));
    _actor->setPosition(initialActorPosition());
    _actorListener =
        connect(_controller, &MapRuntimeController::changed, this, &FlameMapGame::syncActorTarget);
    QColor frame = QColor::fromRgb(0xF8FAFC);
    frame.setAlphaF(0.62);
    root().add(std::make_unique<RectangleComponent>(mapRect, Qt::NoBrush, QPen(frame, 8), 1000));
    qCDebug(lcDizore) << "map scene loaded:" << _bundle.mapId() << _bundle.regions().size()
                      << "regions" << (_atmosphere ? "with the sky" : "");
}

QPointF FlameMapGame::initialActorPosition() const {
    if (!_options.navigationPaths.isEmpty() && !_options.navigationPaths.first().points.isEmpty())
        return _options.navigationPaths.first().points.first();
    if (!_bundle.regions().isEmpty()) return _bundle.regions().first().resolvedCenter();
    return QPointF(2560, 1600);
}

void FlameMapGame::syncActorTarget() {
    const std::optional<QPointF>& centre = _controller->selectedCenter();
    if (!centre || !_actor || centre == _lastActorTarget) return;
    _lastActorTarget = centre;
    const QPointF start = _actor->position();
    _actor->followPath({start, *centre});
    MapNavigationPath route{.id = QStringLiteral("selection_route"),
                            .points = {start, *centre},
                            .color = QColor::fromRgba(0xFFFACC15)};
    root().add(std::make_unique<NavigationPathComponent>(std::move(route), 7, true));
}

}  // namespace dizore

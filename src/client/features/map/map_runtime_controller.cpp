#include "client/features/map/map_runtime_controller.h"

#include <QPolygonF>

namespace client {

void MapRuntimeController::attachBundle(const MapBundle& bundle) {
    if (_bundle && _bundle->mapId == bundle.mapId) return;
    _bundle = bundle;
    _selected.reset();
    _states.clear();
    for (const MapRegion& region : bundle.regions) _states.insert(region.id, region.state);
    Q_EMIT changed();
}

void MapRuntimeController::selectRegion(std::optional<QString> regionId) {
    if (_selected == regionId) return;
    _selected = std::move(regionId);
    Q_EMIT changed();
}

std::optional<QPointF> MapRuntimeController::selectedCenter() const {
    if (!_selected || !_bundle) return std::nullopt;
    const MapRegion* region = _bundle->region(*_selected);
    if (!region) return std::nullopt;
    return QPolygonF(region->polygon).boundingRect().center();
}

void MapRuntimeController::setRegionState(const QString& regionId, MapRegionState state) {
    if (regionState(regionId) == state) return;
    _states.insert(regionId, state);
    Q_EMIT changed();
}

MapRegionState MapRuntimeController::regionState(const QString& regionId) const {
    return _states.value(regionId, MapRegionState::normal);
}

}  // namespace client

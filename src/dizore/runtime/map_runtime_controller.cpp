#include "dizore/runtime/map_runtime_controller.h"

namespace dizore {

void MapRuntimeController::attachBundle(const MapBundle& bundle) {
    if (_bundle && *_bundle == bundle) return;
    _bundle = bundle;
    _selectedRegionId.reset();
    _selectedCenter.reset();
    _regionStates.clear();
    for (const MapRegion& region : bundle.regions()) _regionStates.insert(region.id, region.state);
    Q_EMIT changed();
}

void MapRuntimeController::selectRegion(std::optional<QString> regionId) {
    std::optional<QPointF> center;
    if (regionId && _bundle) {
        if (const std::optional<MapRegion> region = _bundle->regionById(*regionId))
            center = region->resolvedCenter();
    }
    if (regionId == _selectedRegionId && center == _selectedCenter) return;
    _selectedRegionId = std::move(regionId);
    _selectedCenter = center;
    Q_EMIT changed();
}

void MapRuntimeController::setRegionState(const QString& regionId, MapRegionState state) {
    const auto it = _regionStates.constFind(regionId);
    if (it != _regionStates.cend() && *it == state) return;
    _regionStates.insert(regionId, state);
    Q_EMIT changed();
}

MapRegionState MapRuntimeController::stateFor(const QString& regionId) const {
    return _regionStates.value(regionId, MapRegionState::normal);
}

std::optional<MapRegion> MapRuntimeController::hitTest(const QPointF& mapPoint) const {
    if (!_bundle) return std::nullopt;
    std::optional<MapRegion> region = _bundle->hitTest(mapPoint);
    if (!region || stateFor(region->id) == MapRegionState::disabled) return std::nullopt;
    return region;
}

}  // namespace dizore

#include "dizore/runtime/flame_map_runtime_options.h"

namespace dizore {

FlameMapRuntimeOptions FlameMapRuntimeOptions::copyWith(const Changes& changes) const {
    FlameMapRuntimeOptions copy = *this;
    if (changes.navigationPaths) copy.navigationPaths = *changes.navigationPaths;
    if (changes.actorSpeed) copy.actorSpeed = *changes.actorSpeed;
    if (changes.enablePan) copy.enablePan = *changes.enablePan;
    if (changes.enableZoom) copy.enableZoom = *changes.enableZoom;
    if (changes.showHitboxes) copy.showHitboxes = *changes.showHitboxes;
    if (changes.showGrid) copy.showGrid = *changes.showGrid;
    if (changes.followActor) copy.followActor = *changes.followActor;
    if (changes.gridSpacing) copy.gridSpacing = *changes.gridSpacing;
    return copy;
}

}  // namespace dizore

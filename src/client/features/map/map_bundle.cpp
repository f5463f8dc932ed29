#include "client/features/map/map_bundle.h"

namespace client {

const MapRegion* MapBundle::region(const QString& id) const {
    for (const MapRegion& r : regions) {
        if (r.id == id) return &r;
    }
    return nullptr;
}

}  // namespace client

#pragma once

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <optional>

#include "dizore/bundle/map_region.h"

namespace dizore {

// A research map: its extent in map pixels ((0, 0) top left, y downward) and its regions in
// declared order. An immutable value. metadata "timeAware" = true turns the time-of-day
// atmosphere on.
class MapBundle {
public:
    // Throws std::invalid_argument for a region with an empty path, which has no bounds.
    MapBundle(QString mapId, QString title, QSizeF size, QString coordinateSystem,
              QList<MapRegion> regions, Json metadata = Json::object());

    // The one map the system ships: "research_site_map_v1", 5120 x 3200, five regions.
    static MapBundle researchSiteMap();

    const QString& mapId() const { return _mapId; }
    const QString& title() const { return _title; }
    QSizeF size() const { return _size; }
    const QString& coordinateSystem() const { return _coordinateSystem; }
    const QList<MapRegion>& regions() const { return _regions; }
    const Json& metadata() const { return _metadata; }
    bool timeAware() const;

    // The first region with the id, in bundle order.
    std::optional<MapRegion> regionById(const QString& id) const;
    // The topmost region (highest zIndex, then bundle order) that is not disabled in the bundle
    // and contains the point; a disabled region lets the hit through to the one below.
    std::optional<MapRegion> hitTest(const QPointF& point) const;
    // Lowest zIndex first, equal values in bundle order: the last painted is the first hit.
    QList<MapRegion> regionsByPaintOrder() const;
    // Keys in a fixed order; an empty metadata is left out.
    Json toJson() const;

    bool operator==(const MapBundle&) const = default;

private:
    QString _mapId;
    QString _title;
    QSizeF _size;
    QString _coordinateSystem;
    QList<MapRegion> _regions;
    Json _metadata;
};

}  // namespace dizore

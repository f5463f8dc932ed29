#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include "framework/core/json/json.h"

namespace dizore {

using framework::Json;

enum class MapRegionState { normal, highlighted, locked, disabled };

// "normal", "highlighted", "locked" or "disabled".
QString toString(MapRegionState state);

// The one kind of region outline.
enum class MapPathType { polygon };

// One research task area of a map: a polygon in map pixels that leads to a module. A value;
// the closing edge from the last vertex back to the first is implied.
struct MapRegion {
    QString id;
    QString name;
    QString moduleId;
    Json entryParams = Json::object();
    MapRegionState state = MapRegionState::normal;
    // Higher lies on top, for hits and for painting.
    int zIndex = 0;
    MapPathType pathType = MapPathType::polygon;
    QList<QPointF> path;
    Json metadata = Json::object();

    // The axis-aligned box of `path`, computed on every call; throws std::logic_error
    // ("No element") when the path is empty.
    QRectF bounds() const;
    QPointF resolvedCenter() const;
    // Even-odd rule behind a bounds pre-test grown by 0.001 (left/top edges inside,
    // right/bottom outside). A path of fewer than three vertices contains nothing. Throws as
    // bounds() does.
    bool contains(const QPointF& point) const;
    // Keys in a fixed order; empty entryParams and metadata are left out.
    Json toJson() const;

    bool operator==(const MapRegion&) const = default;
};

}  // namespace dizore

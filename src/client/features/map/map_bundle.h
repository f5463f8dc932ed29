#pragma once

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

namespace client {

enum class MapRegionState { normal, highlighted, locked, disabled };

// One region of a research map: a polygon in map pixels leading to a module.
struct MapRegion {
    QString id;
    QString name;
    QList<QPointF> polygon;
    QString moduleId;
    QVariantMap entryParams;
    MapRegionState state = MapRegionState::normal;
    int zIndex = 0;
    QVariantMap metadata;

    bool operator==(const MapRegion&) const = default;
};

// A map document: its size in map pixels and its regions.
struct MapBundle {
    QString mapId;
    QString title;
    QSizeF size;
    QString coordinateSystem;
    QList<MapRegion> regions;
    QVariantMap metadata;

    const MapRegion* region(const QString& id) const;
};

}  // namespace client

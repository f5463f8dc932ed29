#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>
#include <optional>

namespace dizore {

// A named polyline in map pixels.
struct MapNavigationPath {
    QString id;
    QList<QPointF> points;
    QColor color;

    bool operator==(const MapNavigationPath&) const = default;
};

// What the view hands the scene. The first point of the first navigation path is where the
// actor starts. The flags and gridSpacing are carried along but read by nothing.
struct FlameMapRuntimeOptions {
    QList<MapNavigationPath> navigationPaths;
    // Map pixels per second.
    double actorSpeed = 520;
    bool enablePan = true;
    bool enableZoom = true;
    bool showHitboxes = false;
    bool showGrid = false;
    bool followActor = false;
    double gridSpacing = 10;

    // The fields to replace in copyWith; the others are copied.
    struct Changes {
        std::optional<QList<MapNavigationPath>> navigationPaths;
        std::optional<double> actorSpeed;
        std::optional<bool> enablePan;
        std::optional<bool> enableZoom;
        std::optional<bool> showHitboxes;
        std::optional<bool> showGrid;
        std::optional<bool> followActor;
        std::optional<double> gridSpacing;
    };
    FlameMapRuntimeOptions copyWith(const Changes& changes = {}) const;

    bool operator==(const FlameMapRuntimeOptions&) const = default;
};

}  // namespace dizore

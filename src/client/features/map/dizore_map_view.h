#pragma once

#include <QGraphicsView>
#include <QHash>
#include <QPointF>
#include <functional>

#include "client/features/map/map_bundle.h"

class QGraphicsPolygonItem;
class QGraphicsSimpleTextItem;

namespace client {

class MapRuntimeController;

struct DizoreMapViewOptions {
    double minZoom = 0.35;
    double maxZoom = 2.5;
    double initialZoom = 1;  // clamped into the limits
    QPointF initialPosition;
    bool enablePan = true;
    bool enableZoom = true;
};

// A pannable, zoomable scene of a map bundle. A tap tests the regions from the highest
// z-index down, skipping disabled ones; a hit selects the region in the controller and then
// calls the tap callback; a miss clears the selection without calling it.
class DizoreMapView : public QGraphicsView {
    Q_OBJECT
public:
    DizoreMapView(MapBundle bundle, MapRuntimeController* controller,
                  std::function<void(const MapRegion&)> onRegionTap,
                  DizoreMapViewOptions options = {}, QWidget* parent = nullptr);

    double zoom() const { return _zoom; }
    // The hit test of a tap at `mapPoint` (map pixels); null when it hits no enabled region.
    const MapRegion* regionAt(const QPointF& mapPoint) const;
    // A tap at a point in map pixels, as a click there does.
    void tapAt(const QPointF& mapPoint);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void repaintRegions();
    void setZoom(double zoom);

    MapBundle _bundle;
    MapRuntimeController* _controller;
    std::function<void(const MapRegion&)> _onRegionTap;
    DizoreMapViewOptions _options;
    double _zoom = 1;
    QPoint _pressPos;
    QHash<QString, QGraphicsPolygonItem*> _items;
};

}  // namespace client

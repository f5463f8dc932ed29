#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QMetaObject>
#include <QPen>
#include <QPolygonF>
#include <QSizeF>
#include <QString>

#include "dizore/bundle/map_region.h"
#include "dizore/runtime/flame_map_runtime_options.h"
#include "dizore/scene/scene_component.h"

namespace dizore {

class MapRuntimeController;

// A filled and/or stroked rectangle: the map's background and its frame.
class RectangleComponent : public SceneComponent {
public:
    RectangleComponent(QRectF rect, QBrush brush, QPen pen, double priority);
    QRectF localBounds() const override;
    void render(QPainter& painter) override;

private:
    QRectF _rect;
    QBrush _brush;
    QPen _pen;
};

// One region as an invisible hit area placed at the top-left of its vertices' box; shows the
// region's name and, while the region is selected, an outline in its current state's colour.
class RegionComponent : public SceneComponent {
public:
    RegionComponent(const MapRegion& region, MapRuntimeController* controller);
    const MapRegion& region() const { return _region; }
    // The vertices relative to position().
    const QPolygonF& localVertices() const { return _local; }
    // The outline's colour for a state, alpha included.
    static QColor outlineColor(MapRegionState state);
    // Whether render() strokes the outline now.
    bool showsOutline() const;

    QRectF localBounds() const override;
    void render(QPainter& painter) override;

protected:
    void onLoad() override;
    void onRemove() override;

private:
    void syncPaint();

    MapRegion _region;
    MapRuntimeController* _controller;
    QPolygonF _local;
    QBrush _fill;
    QMetaObject::Connection _listener;
};

// A region's name, centred on its position: white, 18 px, bold, with a soft dark shadow.
class RegionNameComponent : public SceneComponent {
public:
    explicit RegionNameComponent(QString text);
    const QString& text() const { return _text; }
    QRectF localBounds() const override;
    void render(QPainter& painter) override;

private:
    QString _text;
    QFont _font;
    QSizeF _textSize;
    QImage _shadow;
};

// The glowing marker that travels along its latest path and leaves a fading trail.
class MapActorComponent : public SceneComponent {
public:
    explicit MapActorComponent(double speed);

    // Fewer than two points do nothing; otherwise jumps to the first and heads for the second.
    void followPath(QList<QPointF> points);
    const QList<QPointF>& waypoints() const { return _waypoints; }
    int targetIndex() const { return _targetIndex; }

    QRectF localBounds() const override;
    void render(QPainter& painter) override;

protected:
    void update(double dt) override;

private:
    void updateMovement(double dt);
    void emitTrail();

    double _speed;
    QList<QPointF> _waypoints;
    int _targetIndex = 0;
    double _trailTimer = 0;
};

// Three small cyan dots flying apart from where the actor was; gone after 0.65 s.
class TrailParticleComponent : public SceneComponent {
public:
    TrailParticleComponent();
    double age() const { return _age; }
    QRectF localBounds() const override;
    void render(QPainter& painter) override;

protected:
    void update(double dt) override;

private:
    QPointF _offsets[3];
    QPointF _velocities[3];
    double _age = 0;
};

// An amber polyline; a transient one removes itself 3.2 s after it was added.
class NavigationPathComponent : public SceneComponent {
public:
    NavigationPathComponent(MapNavigationPath path, double strokeWidth, bool transient = false);
    const MapNavigationPath& path() const { return _path; }
    bool isTransient() const { return _transient; }
    double remainingLife() const { return _remainingLife; }
    QRectF localBounds() const override;
    void render(QPainter& painter) override;

protected:
    void update(double dt) override;

private:
    MapNavigationPath _path;
    double _strokeWidth;
    bool _transient;
    double _remainingLife = 3.2;
};

}  // namespace dizore

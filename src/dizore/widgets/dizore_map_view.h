#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "dizore/bundle/map_bundle.h"
#include "dizore/runtime/flame_map_runtime_options.h"

namespace dizore {

class FlameMapGame;
class MapRuntimeController;

// Hosts the map scene and turns gestures into camera moves and selection: a drag pans, the
// wheel and a touchpad pinch zoom around the pointer between the limits, and a press released
// within 4 px is a tap that selects the region under it through the controller (then calls
// onRegionTap) or clears the selection. The camera is clamped so that the view never shows
// beyond the map's right or bottom edge. The controller belongs to the host and must outlive
// the view. UI thread only.
class DizoreMapView : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        MapBundle bundle;
        MapRuntimeController* controller = nullptr;
        std::function<void(const MapRegion&)> onRegionTap;
        double minZoom = 0.35;
        double maxZoom = 2.5;
        // Clamped to the limits.
        double initialZoom = 1;
        // The map point at the top-left corner at start, not clamped until the first gesture.
        QPointF initialPosition;
        FlameMapRuntimeOptions runtimeOptions;
    };

    explicit DizoreMapView(Settings settings, QWidget* parent = nullptr);
    ~DizoreMapView() override;

    // As a host rebuilding the view: another controller gets the bundle and a fresh scene at
    // the current camera; with the same controller a new initial position resets the camera.
    void setSettings(Settings settings);

    double zoom() const { return _zoom; }
    QPointF position() const { return _position; }
    FlameMapGame* game() const { return _game.get(); }
    MapRuntimeController* controller() const { return _controller; }
    QPointF screenToMap(const QPointF& viewPoint) const;
    // A tap at a map point, as a tap at the view point that shows it.
    void tapAt(const QPointF& mapPoint);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    double clampZoom(double zoom) const;
    std::unique_ptr<FlameMapGame> createGame();
    void handleScaleStart(const QPointF& focal);
    void handleScaleUpdate(double scale, const QPointF& focal);
    void handleTapUp(const QPointF& viewPoint);
    QPointF clampPosition(const QPointF& p) const;

    Settings _settings;
    MapRuntimeController* _controller;
    std::unique_ptr<FlameMapGame> _game;
    double _zoom;
    QPointF _position;
    QPointF _gestureFocal;
    QPointF _gesturePosition;
    double _gestureZoom = 1;
    std::optional<QPointF> _pressPoint;
    bool _dragging = false;
    double _pinchScale = 1;
};

}  // namespace dizore

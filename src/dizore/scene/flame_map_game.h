#pragma once

#include <QMetaObject>
#include <QPointF>
#include <optional>

#include "dizore/bundle/map_bundle.h"
#include "dizore/runtime/flame_map_runtime_options.h"
#include "dizore/scene/scene_world.h"

namespace dizore {

class IslandAtmosphereComponent;
class MapActorComponent;
class MapRuntimeController;
class RectangleComponent;

// The scene of a map bundle in map space (one unit per map pixel): the regions' names, the
// selected region's outline, an actor that travels to each newly selected centre along a fading
// amber route, a frame and, for time-aware bundles, the sky. It reads the controller (which must
// outlive it) and never changes it. The camera puts `cameraPosition` at the view's top-left
// corner, `cameraZoom` screen pixels per map pixel. UI thread only.
class FlameMapGame : public SceneWorld {
    Q_OBJECT
public:
    // The bundle is the controller's attached bundle, which must be there.
    FlameMapGame(MapRuntimeController* controller, QPointF cameraPosition,
                 FlameMapRuntimeOptions options, double cameraZoom, QObject* parent = nullptr);
    ~FlameMapGame() override;

    // Builds the world once; later calls do nothing.
    void load();
    // Stored before load, applied at once after it.
    void setCameraTransform(QPointF position, double zoom);

    const MapBundle& bundle() const { return _bundle; }
    const FlameMapRuntimeOptions& options() const { return _options; }
    bool cameraReady() const { return _cameraReady; }
    // The camera as applied (the viewfinder), (0, 0) and 1 before load.
    QPointF cameraPosition() const { return _viewfinderPosition; }
    double cameraZoom() const { return _viewfinderZoom; }
    MapActorComponent* actor() const { return _actor; }
    IslandAtmosphereComponent* atmosphere() const { return _atmosphere; }
    const std::optional<QPointF>& lastActorTarget() const { return _lastActorTarget; }

Q_SIGNALS:
    void cameraChanged();

private:
    void applyCameraTransform();
    QPointF initialActorPosition() const;
    void syncActorTarget();

    MapRuntimeController* _controller;
    MapBundle _bundle;
    FlameMapRuntimeOptions _options;
    QPointF _cameraPosition;
    double _cameraZoom;
    QPointF _viewfinderPosition;
    double _viewfinderZoom = 1;
    bool _cameraReady = false;
    bool _loaded = false;
    MapActorComponent* _actor = nullptr;
    IslandAtmosphereComponent* _atmosphere = nullptr;
    std::optional<QPointF> _lastActorTarget;
    QMetaObject::Connection _actorListener;
};

}  // namespace dizore

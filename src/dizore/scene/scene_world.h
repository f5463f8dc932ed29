#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <memory>

#include "dizore/scene/scene_component.h"

class QGraphicsScene;
class QPainter;

namespace dizore {

// The root of a scene tree and its frame clock: a 16 ms timer whose elapsed time, capped at
// 100 ms, is the frame's dt. Tests stop the clock and call advance(). UI thread only.
class SceneWorld : public QObject {
    Q_OBJECT
public:
    explicit SceneWorld(QObject* parent = nullptr);
    ~SceneWorld() override;

    SceneComponent& root() { return *_root; }
    const SceneComponent& root() const { return *_root; }
    QGraphicsScene* scene() const { return _scene; }

    void start();
    void stop();
    bool isRunning() const { return _timer.isActive(); }
    // One frame: every component's update in tree order, then the removals of the frame.
    void advance(double dt);
    bool isAdvancing() const { return _advancing; }
    // Paints the map rectangle `source` into the painter's current coordinates.
    void render(QPainter& painter, const QRectF& source) const;

Q_SIGNALS:
    // After each frame.
    void advanced();

private:
    void tick();

    QGraphicsScene* _scene;
    std::unique_ptr<SceneComponent> _root;
    QTimer _timer;
    QElapsedTimer _elapsed;
    bool _advancing = false;
};

}  // namespace dizore

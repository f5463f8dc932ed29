#include "dizore/scene/scene_world.h"

#include <QGraphicsScene>
#include <QPainter>
#include <algorithm>

namespace dizore {

SceneWorld::SceneWorld(QObject* parent)
    : QObject(parent), _scene(new QGraphicsScene(this)), _root(std::make_unique<SceneComponent>()) {
    // Items move every frame; the index would be rebuilt on each move.
    _scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    _scene->addItem(_root->item());
    _root->mount(this);
    _timer.setInterval(16);
    connect(&_timer, &QTimer::timeout, this, &SceneWorld::tick);
}

SceneWorld::~SceneWorld() {
    _timer.stop();
    _root->unmount();
    _root.reset();
}

void SceneWorld::start() {
    _elapsed.start();
    _timer.start();
}

void SceneWorld::stop() { _timer.stop(); }

void SceneWorld::tick() {
    const double dt = std::min(0.1, static_cast<double>(_elapsed.restart()) / 1000.0);
    advance(dt);
}

void SceneWorld::advance(double dt) {
    _advancing = true;
    _root->updateTree(dt);
    _advancing = false;
    _root->dropRemoved();
    Q_EMIT advanced();
}

void SceneWorld::render(QPainter& painter, const QRectF& source) const {
    _scene->render(&painter, source, source, Qt::IgnoreAspectRatio);
}

}  // namespace dizore

#include "dizore/scene/scene_component.h"

#include <QGraphicsItem>
#include <QPainter>

#include "dizore/scene/scene_world.h"

namespace dizore {

class SceneComponent::Item : public QGraphicsItem {
public:
    explicit Item(SceneComponent* owner) : _owner(owner) {}
    QRectF boundingRect() const override { return _owner->localBounds(); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        _owner->render(*painter);
    }
    using QGraphicsItem::prepareGeometryChange;

private:
    SceneComponent* _owner;
};

SceneComponent::SceneComponent(double priority) : _itemImpl(new Item(this)), _item(_itemImpl) {
    _item->setZValue(priority);
}

SceneComponent::~SceneComponent() {
    _children.clear();
    delete _item;
}

double SceneComponent::priority() const { return _item->zValue(); }
void SceneComponent::setPriority(double priority) { _item->setZValue(priority); }
QPointF SceneComponent::position() const { return _item->pos(); }
void SceneComponent::setPosition(const QPointF& position) { _item->setPos(position); }

void SceneComponent::render(QPainter&) {}
void SceneComponent::update(double) {}
void SceneComponent::boundsWillChange() { _itemImpl->prepareGeometryChange(); }

void SceneComponent::addChild(std::unique_ptr<SceneComponent> child) {
    SceneComponent* raw = child.get();
    raw->_parent = this;
    raw->_item->setParentItem(_item);
    _children.push_back(std::move(child));
    if (_world) raw->mount(_world);
}

void SceneComponent::removeFromParent() {
    if (!_parent || _removing) return;
    _removing = true;
    if (_world && _world->isAdvancing()) return;
    _parent->dropRemoved();
}

void SceneComponent::mount(SceneWorld* world) {
    _world = world;
    onLoad();
    // onLoad may add children, which mount themselves.
    for (const auto& child : _children) {
        if (!child->_world) child->mount(world);
    }
}

void SceneComponent::unmount() {
    if (!_world) return;
    for (const auto& child : _children) child->unmount();
    onRemove();
    _world = nullptr;
}

void SceneComponent::updateTree(double dt) {
    if (_removing) return;
    update(dt);
    // Children added during the walk are updated in the same frame; removals wait for its end.
    for (std::size_t i = 0; i < _children.size(); ++i) _children[i]->updateTree(dt);
}

void SceneComponent::dropRemoved() {
    for (auto it = _children.begin(); it != _children.end();) {
        if ((*it)->_removing) {
            (*it)->unmount();
            it = _children.erase(it);
        } else {
            (*it)->dropRemoved();
            ++it;
        }
    }
}

}  // namespace dizore

#pragma once

#include <QPointF>
#include <QRectF>
#include <memory>
#include <vector>

class QGraphicsItem;
class QPainter;

namespace dizore {

class SceneWorld;

// A node of the scene tree over one QGraphicsItem: its priority is the item's z value among its
// siblings (higher is drawn later), its position is relative to its parent, and its children's
// items are child items of its own. A component is loaded (onLoad) when it joins a tree mounted
// in a world, updated once per frame in tree order and unloaded (onRemove) before it is
// destroyed. UI thread only.
class SceneComponent {
public:
    explicit SceneComponent(double priority = 0);
    virtual ~SceneComponent();
    SceneComponent(const SceneComponent&) = delete;
    SceneComponent& operator=(const SceneComponent&) = delete;

    double priority() const;
    void setPriority(double priority);
    QPointF position() const;
    void setPosition(const QPointF& position);

    // Takes the child; loads it at once when this component is mounted.
    template <class T>
    T* add(std::unique_ptr<T> child) {
        T* raw = child.get();
        addChild(std::move(child));
        return raw;
    }
    // Leaves the tree: during a frame after that frame's updates, otherwise at once (the
    // component is destroyed then, so the caller must not touch it afterwards).
    void removeFromParent();
    bool isRemoving() const { return _removing; }

    SceneComponent* parent() const { return _parent; }
    const std::vector<std::unique_ptr<SceneComponent>>& children() const { return _children; }
    SceneWorld* world() const { return _world; }
    bool isLoaded() const { return _world != nullptr; }
    QGraphicsItem* item() const { return _item; }

    // What render() paints, in local coordinates; empty paints nothing.
    virtual QRectF localBounds() const { return {}; }
    virtual void render(QPainter& painter);

protected:
    virtual void onLoad() {}
    virtual void onRemove() {}
    virtual void update(double dt);
    // Call before localBounds() changes.
    void boundsWillChange();

private:
    friend class SceneWorld;
    void addChild(std::unique_ptr<SceneComponent> child);
    void mount(SceneWorld* world);
    void unmount();
    void updateTree(double dt);
    void dropRemoved();

    class Item;
    Item* _itemImpl;
    QGraphicsItem* _item;
    SceneComponent* _parent = nullptr;
    SceneWorld* _world = nullptr;
    std::vector<std::unique_ptr<SceneComponent>> _children;
    bool _removing = false;
};

}  // namespace dizore

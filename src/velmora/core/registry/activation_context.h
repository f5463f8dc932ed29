#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <memory>

#include "models/resource/resource.h"
#include "velmora/core/utils/insertion_ordered_map.h"

namespace velmora {

// A scope of resource activations (a chat session's root scope, a skill's child scope): holds
// the activated resources by URN, forms a tree with its parent and children, and releases
// everything at once when disposed. changed() follows each activation and the disposal, after
// which it is silent. UI thread only.
class ActivationContext : public QObject, public std::enable_shared_from_this<ActivationContext> {
    Q_OBJECT
public:
    explicit ActivationContext(QString id);
    // A context already added to the parent's children.
    static std::shared_ptr<ActivationContext> create(
        QString id, const std::shared_ptr<ActivationContext>& parent = nullptr);
    // "act_" + milliseconds since the epoch + "_" + a process-wide sequence number.
    static QString nextContextId();

    QString id() const { return _id; }
    // A new scope under this one, with a generated id.
    std::shared_ptr<ActivationContext> createChild();
    // Once only: disposes the children, forgets the activations and leaves the parent.
    void dispose();

    // Nothing after disposal; one notification for a non-empty list.
    void activateAll(const QList<std::shared_ptr<models::Resource>>& resources);
    void activate(const std::shared_ptr<models::Resource>& resource);
    int resourceCount() const { return int(_resources.size()); }
    QList<std::shared_ptr<models::Resource>> resources() const;
    const QList<std::shared_ptr<ActivationContext>>& childContexts() const { return _children; }
    bool isDisposed() const { return _disposed; }
    // "ActivationContext(id: …, resources: n, children: n, active: true|false)".
    QString toString() const;

Q_SIGNALS:
    void changed();

private:
    QString _id;
    std::weak_ptr<ActivationContext> _parent;
    bool _disposed = false;
    QList<std::shared_ptr<ActivationContext>> _children;
    InsertionOrderedMap<std::shared_ptr<models::Resource>> _resources;
};

}  // namespace velmora

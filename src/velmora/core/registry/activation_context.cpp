#include "velmora/core/registry/activation_context.h"

#include <QDateTime>
#include <atomic>

#include "velmora/core/registry/registry_logging.h"

namespace velmora {

ActivationContext::ActivationContext(QString id) : _id(std::move(id)) {}

std::shared_ptr<ActivationContext> ActivationContext::create(
    QString id, const std::shared_ptr<ActivationContext>& parent) {
    auto context = std::make_shared<ActivationContext>(std::move(id));
    if (parent) {
        context->_parent = parent;
        parent->_children.append(context);
    }
    return context;
}

QString ActivationContext::nextContextId() {
    static std::atomic<qint64> sequence{0};
    return QStringLiteral("act_%1_%2")
        .arg(QDateTime::currentMSecsSinceEpoch())
        .arg(sequence.fetch_add(1));
}

std::shared_ptr<ActivationContext> ActivationContext::createChild() {
    return create(nextContextId(), shared_from_this());
}

void ActivationContext::activateAll(const QList<std::shared_ptr<models::Resource>>& resources) {
    if (_disposed || resources.isEmpty()) return;
    for (const auto& resource : resources) _resources.insert(resource->urn().toString(), resource);
    Q_EMIT changed();
}

void ActivationContext::activate(const std::shared_ptr<models::Resource>& resource) {
    if (_disposed) return;
    _resources.insert(resource->urn().toString(), resource);
    Q_EMIT changed();
}

QList<std::shared_ptr<models::Resource>> ActivationContext::resources() const {
    QList<std::shared_ptr<models::Resource>> list;
    _resources.forEach([&](const QString&, const auto& resource) { list.append(resource); });
    return list;
}

void ActivationContext::dispose() {
    if (_disposed) return;
    _disposed = true;
    qCDebug(lcVelmoraRegistry).noquote()
        << QStringLiteral("ActivationContext(%1): disposing, children=%2")
               .arg(_id)
               .arg(_children.size());
    const auto children = _children;
    for (const auto& child : children) {
        if (!child->isDisposed()) child->dispose();
    }
    _children.clear();
    _resources.clear();
    if (const auto parent = _parent.lock()) {
        parent->_children.removeIf([this](const auto& c) { return c.get() == this; });
    }
    Q_EMIT changed();
    QObject::disconnect(this, &ActivationContext::changed, nullptr, nullptr);
}

QString ActivationContext::toString() const {
    return QStringLiteral("ActivationContext(id: %1, resources: %2, children: %3, active: %4)")
        .arg(_id)
        .arg(resourceCount())
        .arg(_children.size())
        .arg(_disposed ? QStringLiteral("false") : QStringLiteral("true"));
}

}  // namespace velmora

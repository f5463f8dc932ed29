#include "velmora/stores/resource_registry_store.h"

#include <QLoggingCategory>
#include <utility>

#include "velmora/core/registry/resource_registry.h"
#include "velmora/stores/store_logging.h"

namespace velmora {

ResourceRegistryStore::ResourceRegistryStore(QObject* parent) : QObject(parent) {}

ResourceRegistryStore::~ResourceRegistryStore() { QObject::disconnect(_listener); }

void ResourceRegistryStore::attachRegistry(std::shared_ptr<ResourceRegistry> registry) {
    if (!registry || registry == _registry) return;
    detachRegistry();
    _registry = std::move(registry);
    _listener =
        connect(_registry.get(), &ResourceRegistry::changed, this, &ResourceRegistryStore::mirror);
    if (_registry->isPreloaded()) mirror();
    qCDebug(lcVelmoraStore) << "ResourceRegistryStore: attached to ResourceRegistry";
}

void ResourceRegistryStore::detachRegistry() {
    QObject::disconnect(_listener);
    _listener = {};
    _registry.reset();
    qCDebug(lcVelmoraStore) << "ResourceRegistryStore: detached";
}

QList<SkillInfo> ResourceRegistryStore::activeSkills() const {
    return _registry ? _registry->activeSkills() : _skills;
}

void ResourceRegistryStore::mirror() {
    if (!_registry || !_registry->isPreloaded()) return;
    _skills = _registry->activeSkills();
    _plugins = _registry->activePlugins();
    _scenarios = _registry->activeScenarios();
    _isLoaded = true;
    Q_EMIT mirrored();
    qCDebug(lcVelmoraStore).noquote()
        << QStringLiteral(
               "ResourceRegistryStore ← registry: skills=%1, plugins=%2, "
               "scenarios=%3 (lang=%4, murn=%5)")
               .arg(_skills.size())
               .arg(_plugins.size())
               .arg(_scenarios.size())
               .arg(_registry->activeLanguage(),
                    _registry->activeMurnId().value_or(QStringLiteral("none")));
}

}  // namespace velmora

#include "framework/platform/service_locator.h"

#include <cxxabi.h>

#include <QObject>
#include <cstdlib>

#include "framework/core/errors.h"
#include "framework/platform/owner_bound.h"

namespace framework {

namespace {

// Fires once when an asynchronous singleton has been created or has failed.
class ReadySignal : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void finished();
};

}  // namespace

struct ServiceLocator::AsyncState {
    QString typeName;
    bool done = false;
    std::shared_ptr<void> instance;
    std::exception_ptr error;
    ReadySignal signal;

    void finish() {
        done = true;
        Q_EMIT signal.finished();
    }
    QCoro::Task<> wait() {
        if (!done) co_await signalOrGone(&signal, &ReadySignal::finished);
    }
};

ServiceLocator::ServiceLocator() = default;

ServiceLocator::~ServiceLocator() { reset(); }

QString ServiceLocator::demangle(const char* mangled) {
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    QString name = QString::fromUtf8(status == 0 && plain ? plain : mangled);
    std::free(plain);
    return name;
}

void ServiceLocator::checkUsable() const {
    if (_disposed) throw StateError(QStringLiteral("Service locator scope has been disposed"));
}

ServiceLocator::Entry& ServiceLocator::insert(const Key& key, Kind kind) {
    checkUsable();
    MapKey mapKey{key.type, key.name};
    if (_entries.count(mapKey)) {
        throw StateError(
            QStringLiteral("Service %1%2 is already registered")
                .arg(key.typeName, key.name.isEmpty() ? QString() : " named \"" + key.name + "\""));
    }
    Entry& entry = _entries[mapKey];
    entry.kind = kind;
    entry.typeName = key.typeName;
    _order.push_back(mapKey);
    return entry;
}

void ServiceLocator::addReady(const Key& key, std::shared_ptr<void> instance) {
    insert(key, Kind::Ready).instance = std::move(instance);
}

void ServiceLocator::addCreator(const Key& key, Kind kind,
                                std::function<std::shared_ptr<void>()> create) {
    insert(key, kind).create = std::move(create);
}

void ServiceLocator::addAsync(const Key& key,
                              std::function<QCoro::Task<std::shared_ptr<void>>()> create,
                              QList<Key> dependsOn) {
    std::vector<std::shared_ptr<AsyncState>> dependencies;
    for (const Key& dep : dependsOn) {
        auto state = findAsync(dep);
        if (!state) {
            throw StateError(QStringLiteral("Service %1 depends on %2, which is not an "
                                            "asynchronous singleton")
                                 .arg(key.typeName, dep.typeName));
        }
        dependencies.push_back(std::move(state));
    }
    Entry& entry = insert(key, Kind::Async);
    entry.async = std::make_shared<AsyncState>();
    entry.async->typeName = key.typeName;
    // Bound to the state: once a reset or unregister has dropped it and nobody waits for it
    // any more, a creation that ends later has nothing to fill in.
    AsyncState* state = entry.async.get();
    bindTo(
        &state->signal, runAsync(std::move(dependencies), std::move(create)),
        [state](Creation creation) {
            // A reset or unregister that finished the state first has already answered.
            if (state->done) return;
            state->instance = std::move(creation.instance);
            state->error = std::move(creation.error);
            state->finish();
        },
        QStringLiteral("Creating ") + key.typeName);
}

QCoro::Task<ServiceLocator::Creation> ServiceLocator::runAsync(
    std::vector<std::shared_ptr<AsyncState>> dependencies,
    std::function<QCoro::Task<std::shared_ptr<void>>()> create) {
    Creation creation;
    try {
        for (const auto& dep : dependencies) {
            co_await dep->wait();
            if (dep->error) std::rethrow_exception(dep->error);
        }
        creation.instance = co_await create();
    } catch (...) {
        creation.error = std::current_exception();
    }
    co_return creation;
}

ServiceLocator::Entry* ServiceLocator::find(const Key& key) {
    auto it = _entries.find(MapKey{key.type, key.name});
    return it == _entries.end() ? nullptr : &it->second;
}

const ServiceLocator::Entry* ServiceLocator::find(const Key& key) const {
    auto it = _entries.find(MapKey{key.type, key.name});
    return it == _entries.end() ? nullptr : &it->second;
}

std::shared_ptr<ServiceLocator::AsyncState> ServiceLocator::findAsync(const Key& key) {
    if (Entry* e = find(key); e && e->kind == Kind::Async) return e->async;
    return _parent ? _parent->findAsync(key) : nullptr;
}

std::shared_ptr<void> ServiceLocator::getErased(const Key& key) {
    checkUsable();
    Entry* entry = find(key);
    if (!entry) {
        if (_parent) return _parent->getErased(key);
        throw StateError(
            QStringLiteral("Service %1%2 is not registered")
                .arg(key.typeName, key.name.isEmpty() ? QString() : " named \"" + key.name + "\""));
    }
    switch (entry->kind) {
        case Kind::Ready:
            return entry->instance;
        case Kind::Lazy:
            if (!entry->instance) entry->instance = entry->create();
            return entry->instance;
        case Kind::Factory:
            return entry->create();
        case Kind::Async:
            if (!entry->async->done) {
                throw StateError(
                    QStringLiteral("Service %1 is not ready yet; wait for it").arg(key.typeName));
            }
            if (entry->async->error) std::rethrow_exception(entry->async->error);
            return entry->async->instance;
    }
    return nullptr;
}

QCoro::Task<std::shared_ptr<void>> ServiceLocator::getAsyncErased(Key key) {
    checkUsable();
    auto state = findAsync(key);
    if (!state) co_return getErased(key);
    co_await state->wait();
    if (state->error) std::rethrow_exception(state->error);
    // A copy: QCoro 0.8 moves from an lvalue given to co_return, which would empty the entry.
    co_return std::shared_ptr<void>(state->instance);
}

bool ServiceLocator::isRegisteredErased(const Key& key) const {
    if (_disposed) return false;
    if (find(key)) return true;
    return _parent && _parent->isRegisteredErased(key);
}

bool ServiceLocator::unregisterErased(const Key& key) {
    checkUsable();
    MapKey mapKey{key.type, key.name};
    auto it = _entries.find(mapKey);
    if (it == _entries.end()) return false;
    Entry removed = std::move(it->second);
    _entries.erase(it);
    std::erase(_order, mapKey);
    if (removed.async && !removed.async->done) {
        removed.async->error = std::make_exception_ptr(
            StateError(QStringLiteral("Service %1 was unregistered").arg(removed.typeName)));
        removed.async->finish();
    }
    return true;
}

QCoro::Task<> ServiceLocator::allReady() {
    std::vector<std::shared_ptr<AsyncState>> pending;
    for (auto& [key, entry] : _entries) {
        if (entry.async) pending.push_back(entry.async);
    }
    for (const auto& state : pending) co_await state->wait();
}

void ServiceLocator::reset() {
    // Newest first, so a service goes before the services it was built from.
    while (!_order.empty()) {
        MapKey key = _order.back();
        auto it = _entries.find(key);
        Entry removed = std::move(it->second);
        _entries.erase(it);
        _order.pop_back();
        if (removed.async && !removed.async->done) {
            removed.async->error = std::make_exception_ptr(StateError(
                QStringLiteral("Service %1 was dropped by a reset").arg(removed.typeName)));
            removed.async->finish();
        }
    }
}

std::unique_ptr<ServiceLocator> ServiceLocator::createScope() {
    checkUsable();
    auto scope = std::make_unique<ServiceLocator>();
    scope->_parent = this;
    return scope;
}

void ServiceLocator::dispose() {
    if (_disposed) return;
    reset();
    _disposed = true;
}

ServiceLocator& getIt() {
    static ServiceLocator locator;
    return locator;
}

}  // namespace framework

#include "service_locator.moc"

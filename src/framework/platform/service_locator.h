#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

namespace framework {

// Maps a type, optionally with an instance name, to a singleton, a lazy singleton, a factory or
// an asynchronous singleton. A scope made by createScope() looks in itself first, then in its
// parent (which must outlive it), and refuses every lookup once disposed. UI thread only.
class ServiceLocator {
public:
    struct Key {
        std::type_index type;
        QString name;
        QString typeName;
    };

    ServiceLocator();
    ~ServiceLocator();
    ServiceLocator(const ServiceLocator&) = delete;
    ServiceLocator& operator=(const ServiceLocator&) = delete;

    template <class T>
    static Key keyOf(const QString& name = {}) {
        return Key{std::type_index(typeid(T)), name, demangle(typeid(T).name())};
    }

    // Every register* throws StateError when the type and name are registered already.
    template <class T>
    void registerSingleton(std::shared_ptr<T> instance, const QString& name = {}) {
        addReady(keyOf<T>(name), std::move(instance));
    }
    template <class T>
    void registerLazySingleton(std::function<std::shared_ptr<T>()> create,
                               const QString& name = {}) {
        addCreator(keyOf<T>(name), Kind::Lazy, erase(std::move(create)));
    }
    // Every lookup builds a new object.
    template <class T>
    void registerFactory(std::function<std::shared_ptr<T>()> create, const QString& name = {}) {
        addCreator(keyOf<T>(name), Kind::Factory, erase(std::move(create)));
    }
    // Lookups of the interface answer the implementation registered under the name at the time
    // of the lookup (here or in a parent), and fail as its lookup fails.
    template <class Interface, class Implementation>
    void registerAlias(const QString& name = {}) {
        registerFactory<Interface>(
            [this, name]() -> std::shared_ptr<Interface> { return get<Implementation>(name); },
            name);
    }
    // `create` starts as soon as every key in `dependsOn` is ready; getAsync waits for it. A
    // failed creation is rethrown to every waiter.
    template <class T>
    void registerSingletonAsync(std::function<QCoro::Task<std::shared_ptr<T>>()> create,
                                const QString& name = {}, QList<Key> dependsOn = {}) {
        addAsync(
            keyOf<T>(name),
            [create = std::move(create)]() -> QCoro::Task<std::shared_ptr<void>> {
                co_return co_await create();
            },
            std::move(dependsOn));
    }

    // Throws StateError when nothing is registered under the key (here or in a parent), when an
    // asynchronous singleton is not ready yet, or when this scope is disposed.
    template <class T>
    std::shared_ptr<T> get(const QString& name = {}) {
        return std::static_pointer_cast<T>(getErased(keyOf<T>(name)));
    }
    template <class T>
    QCoro::Task<std::shared_ptr<T>> getAsync(const QString& name = {}) {
        auto instance = co_await getAsyncErased(keyOf<T>(name));
        co_return std::static_pointer_cast<T>(instance);
    }
    template <class T>
    bool isRegistered(const QString& name = {}) const {
        return isRegisteredErased(keyOf<T>(name));
    }
    // The instance, or null when nothing is registered under the key (here or in a parent);
    // otherwise as get().
    template <class T>
    std::shared_ptr<T> getIfRegistered(const QString& name = {}) {
        return isRegistered<T>(name) ? get<T>(name) : nullptr;
    }
    // Removes the registration from this locator only; false when there was none.
    template <class T>
    bool unregister(const QString& name = {}) {
        return unregisterErased(keyOf<T>(name));
    }

    // Waits until every asynchronous singleton of this locator is ready (or has failed).
    QCoro::Task<> allReady();
    // Drops every registration, newest first. Pending asynchronous waits fail.
    void reset();

    std::unique_ptr<ServiceLocator> createScope();
    void dispose();
    bool isDisposed() const { return _disposed; }

private:
    enum class Kind { Ready, Lazy, Factory, Async };
    struct AsyncState;
    struct Entry {
        Kind kind = Kind::Ready;
        std::shared_ptr<void> instance;
        std::function<std::shared_ptr<void>()> create;
        std::shared_ptr<AsyncState> async;
        QString typeName;
    };
    using MapKey = std::pair<std::type_index, QString>;

    template <class T>
    static std::function<std::shared_ptr<void>()> erase(std::function<std::shared_ptr<T>()> f) {
        return [f = std::move(f)]() -> std::shared_ptr<void> { return f(); };
    }
    static QString demangle(const char* mangled);

    void addReady(const Key& key, std::shared_ptr<void> instance);
    void addCreator(const Key& key, Kind kind, std::function<std::shared_ptr<void>()> create);
    void addAsync(const Key& key, std::function<QCoro::Task<std::shared_ptr<void>>()> create,
                  QList<Key> dependsOn);
    Entry& insert(const Key& key, Kind kind);
    void checkUsable() const;
    Entry* find(const Key& key);
    const Entry* find(const Key& key) const;
    std::shared_ptr<AsyncState> findAsync(const Key& key);
    std::shared_ptr<void> getErased(const Key& key);
    QCoro::Task<std::shared_ptr<void>> getAsyncErased(Key key);
    bool isRegisteredErased(const Key& key) const;
    bool unregisterErased(const Key& key);
    // The outcome of an asynchronous singleton's creation: its instance or its failure.
    struct Creation {
        std::shared_ptr<void> instance;
        std::exception_ptr error;
    };
    static QCoro::Task<Creation> runAsync(
        std::vector<std::shared_ptr<AsyncState>> dependencies,
        std::function<QCoro::Task<std::shared_ptr<void>>()> create);

    ServiceLocator* _parent = nullptr;
    bool _disposed = false;
    std::map<MapKey, Entry> _entries;
    std::vector<MapKey> _order;
};

// The process's one locator; every subsystem reads it, the composition root fills it.
ServiceLocator& getIt();

}  // namespace framework

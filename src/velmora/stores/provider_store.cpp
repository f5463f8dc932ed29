#include "velmora/stores/provider_store.h"

#include "framework/core/errors.h"
#include "framework/platform/service_locator.h"
#include "velmora/core/provider/config/provider_definition_loader.h"
#include "velmora/core/provider/manager/provider_manager.h"

namespace velmora {

ProviderStore::ProviderStore(framework::ServiceLocator& locator, QObject* parent)
    : QObject(parent), _locator(locator) {}

QList<Provider> ProviderStore::enabledProviders() const {
    QList<Provider> out;
    for (const QString& id : _providers.keys()) {
        const Provider* provider = _providers.find(id);
        if (provider->enabled) out.append(*provider);
    }
    return out;
}

QList<Model> ProviderStore::getModelsForProvider(const QString& providerId) const {
    QList<Model> out;
    for (const QString& key : _models.keys()) {
        const Model* model = _models.find(key);
        if (model->providerID == providerId) out.append(*model);
    }
    return out;
}

bool ProviderStore::hasAPIKey(const QString& providerId) const {
    const Provider* provider = _providers.find(providerId);
    return provider && provider->key && !provider->key->isEmpty();
}

void ProviderStore::addProvider(const QString& providerId, const Provider& provider) {
    _providers.insert(providerId, provider);
    Q_EMIT providersChanged();
}

void ProviderStore::addModel(const QString& key, const Model& model) {
    _models.insert(key, model);
    Q_EMIT modelsChanged();
}

void ProviderStore::setCurrentModel(const std::optional<Model>& model) {
    _currentModel = model;
    Q_EMIT currentModelChanged();
}

void ProviderStore::setErrorMessage(const std::optional<QString>& message) {
    if (_errorMessage == message) return;
    _errorMessage = message;
    Q_EMIT errorMessageChanged();
}

void ProviderStore::clear() {
    _providers.clear();
    _models.clear();
    Q_EMIT providersChanged();
    Q_EMIT modelsChanged();
    setCurrentModel(std::nullopt);
    if (std::exchange(_isLoading, false)) Q_EMIT isLoadingChanged();
    setErrorMessage(std::nullopt);
}

void ProviderStore::refreshFromProviderConfigJson(const QString& text) {
    const std::optional<ProviderMap> parsed = ProviderDefinitionLoader::loadFromJsonString(text);
    if (!parsed || parsed->isEmpty()) return;
    const ProviderMap previous = _providers;
    const std::optional<Model> remembered = _currentModel;
    _providers.clear();
    _models.clear();
    for (const QString& id : parsed->keys()) {
        Provider provider = *parsed->find(id);
        const Provider* old = previous.find(id);
        provider.key = old ? old->key : std::nullopt;
        provider.enabled = old ? old->enabled : provider.enabled;
        provider.source = ProviderSource::custom;
        for (const QString& modelId : provider.models.keys()) {
            _models.insert(id + QLatin1Char('/') + modelId, *provider.models.find(modelId));
        }
        _providers.insert(id, std::move(provider));
    }
    Q_EMIT providersChanged();
    Q_EMIT modelsChanged();
    if (remembered) {
        const Model* kept = _models.find(remembered->uniqueKey());
        setCurrentModel(kept ? std::optional<Model>(*kept) : std::nullopt);
    }
}

QCoro::Task<> ProviderStore::saveAPIKey(QString providerId, QString key) {
    try {
        co_await _locator.get<ProviderManager>()->saveAPIKey(providerId, key);
    } catch (const std::exception& e) {
        setErrorMessage(QStringLiteral("Failed to save API Key: ") + QString::fromUtf8(e.what()));
        throw;
    }
    if (const Provider* existing = _providers.find(providerId)) {
        Provider updated = *existing;
        updated.key = key;
        addProvider(providerId, updated);
    }
    setErrorMessage(std::nullopt);
}

}  // namespace velmora

#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

#include "velmora/core/provider/manager/provider_catalog.h"

namespace framework {
class ServiceLocator;
}

namespace velmora {

// The observable catalogue of LLM providers and models for the whole application: providers by
// id and models by unique key, in insertion order, the model selected for chat, and the state
// of the last API-key save. The provider manager fills it; the chat UI reads it and picks the
// current model. UI thread only.
class ProviderStore : public QObject, public ProviderCatalog {
    Q_OBJECT
    Q_PROPERTY(velmora::ProviderMap providers READ providers NOTIFY providersChanged)
    Q_PROPERTY(velmora::ModelMap models READ models NOTIFY modelsChanged)
    Q_PROPERTY(
        std::optional<velmora::Model> currentModel READ currentModel NOTIFY currentModelChanged)
    Q_PROPERTY(bool thinkingEnabled READ thinkingEnabled NOTIFY thinkingEnabledChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(std::optional<QString> errorMessage READ errorMessage NOTIFY errorMessageChanged)

public:
    // `locator` holds the provider manager that saveAPIKey stores keys through.
    explicit ProviderStore(framework::ServiceLocator& locator, QObject* parent = nullptr);

    const ProviderMap& providers() const override { return _providers; }
    const ModelMap& models() const override { return _models; }
    const std::optional<Model>& currentModel() const override { return _currentModel; }
    bool thinkingEnabled() const { return _thinkingEnabled; }
    bool isLoading() const { return _isLoading; }
    const std::optional<QString>& errorMessage() const { return _errorMessage; }

    QList<Provider> enabledProviders() const override;
    QList<Model> getModelsForProvider(const QString& providerId) const override;
    bool hasAPIKey(const QString& providerId) const;

    // Adds or replaces (in place) the provider under `providerId`.
    void addProvider(const QString& providerId, const Provider& provider) override;
    void addModel(const QString& key, const Model& model) override;
    void setCurrentModel(const std::optional<Model>& model) override;
    void clear() override;
    // Rebuilds the catalogue from definition JSON, keeping the keys and enabled choices of the
    // providers that remain and the current model while its key exists. A text that does not
    // parse, or lists no provider, changes nothing.
    void refreshFromProviderConfigJson(const QString& text);
    // Stores the key through the provider manager and puts it on the provider. A failure sets
    // errorMessage to "Failed to save API Key: " and the error, and is rethrown.
    QCoro::Task<> saveAPIKey(QString providerId, QString key);

Q_SIGNALS:
    void providersChanged();
    void modelsChanged();
    void currentModelChanged();
    void thinkingEnabledChanged();
    void isLoadingChanged();
    void errorMessageChanged();

private:
    void setErrorMessage(const std::optional<QString>& message);

    framework::ServiceLocator& _locator;
    ProviderMap _providers;
    ModelMap _models;
    std::optional<Model> _currentModel;
    bool _thinkingEnabled = false;
    bool _isLoading = false;
    std::optional<QString> _errorMessage;
};

}  // namespace velmora

#pragma once

#include <QCoroAsyncGenerator>
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "framework/core/json/json.h"
#include "framework/platform/async_mutex.h"
#include "framework/platform/cancel_token.h"
#include "velmora/core/provider/models/message.h"
#include "velmora/core/provider/models/provider.h"

namespace framework {
class PreferenceStore;
}

namespace velmora {

class AuthManager;
class BaseProvider;
class ConfigLoader;
class ProviderCatalog;

// The single door to the LLM services. It fills the provider store with the shipped
// definitions, the user's settings ("provider_config") and the stored API keys, picks a default
// model, answers model queries, and runs chat calls: it checks provider, model and key, shapes
// messages and options for the model, adds the connection options and the trace header
// "X-Trace-Id", and hands the call to the provider's vendor client. Loads (initialisation,
// reload, key save) run one at a time. UI thread only.
class ProviderManager {
public:
    ProviderManager(std::shared_ptr<ProviderCatalog> store,
                    std::shared_ptr<framework::PreferenceStore> preferences);
    ~ProviderManager();
    ProviderManager(const ProviderManager&) = delete;
    ProviderManager& operator=(const ProviderManager&) = delete;

    // Once: the key store, the settings loader and the first load. A failure (preferences that
    // cannot be opened) reaches the caller and leaves the manager uninitialised.
    QCoro::Task<> initialize();
    bool isInitialized() const { return _initialized; }
    // Clears the store (the current model included) and loads again.
    QCoro::Task<> reloadProviders();

    // The models of enabled providers, sorted.
    QList<Model> getAvailableModels() const;
    std::optional<Provider> getProvider(const QString& providerId) const;
    // Whether the provider's client streams answers (the OpenAI client makes whole calls only).
    static bool streams(const QString& providerId);
    std::optional<Model> getModel(const QString& providerId, const QString& modelId) const;
    // "claude-sonnet-4", "gpt-4o", "gemini-2.5" first, in that order; the rest by id
    // descending. Stable.
    static QList<Model> sortModels(QList<Model> models);
    // The configured model, else the first model of the first enabled provider; initialises
    // the manager first when that has not happened yet.
    QCoro::Task<std::optional<Model>> getDefaultModel();
    // Stores the key, then applies the stored keys to every provider again.
    QCoro::Task<> saveAPIKey(QString providerId, QString key);

    // A whole answer. Fails with ProviderException ("Provider <id> not found", "Model <id> not
    // found", "API Key for <id> not found"), UnimplementedError for a provider without client,
    // and the vendor client's failures unchanged. `cancel` (never sent) aborts the request,
    // which then fails with the HTTP client's cancel failure.
    QCoro::Task<ChatCompletionResponse> chatCompletions(QList<Message> messages, QString modelId,
                                                        Json options, QString providerId,
                                                        framework::CancelToken cancel = {});
    // The vendor client's chunks, forwarded unchanged. Lazy: the checks run and the request
    // goes out at the first begin(); a failure is thrown from the awaited step. `cancel` (never
    // sent) aborts the request, and destroying the stream does too.
    QCoro::AsyncGenerator<Json> streamChatCompletions(QList<Message> messages, QString modelId,
                                                      Json options, QString providerId,
                                                      framework::CancelToken cancel = {});
    // A copy of the options whose "headers" (a fresh map of the given headers' entries) carry
    // "X-Trace-Id": the options' "traceId", else the headers' own, else a new UUID v4.
    static Json withTransferTraceId(const Json& options);
    // Empties the store and drops the vendor clients.
    void dispose();

    AuthManager* authManager() const { return _auth.get(); }

private:
    struct PreparedCall {
        std::shared_ptr<BaseProvider> client;
        QList<Message> messages;
        Json options;
    };

    QCoro::Task<PreparedCall> prepare(QList<Message> messages, QString modelId, Json options,
                                      QString providerId);
    QCoro::Task<> loadProvidersLocked();
    QCoro::Task<> loadAPIKeysLocked();
    std::shared_ptr<BaseProvider> _getProviderInstance(const QString& providerId);
    static std::unique_ptr<BaseProvider> _createProvider(const QString& providerId);
    static Json _buildEffectiveOptions(const Json& shaped, const QString& key,
                                       const QString& modelId, const Provider& provider);

    // getDefaultModel over the providers already loaded.
    QCoro::Task<std::optional<Model>> defaultModelLoaded();

    std::shared_ptr<ProviderCatalog> _store;
    std::shared_ptr<framework::PreferenceStore> _preferences;
    std::unique_ptr<AuthManager> _auth;
    std::unique_ptr<ConfigLoader> _config;
    QHash<QString, std::shared_ptr<BaseProvider>> _clients;
    bool _initialized = false;
    framework::AsyncMutex _initLock;
    framework::AsyncMutex _loadLock;
};

}  // namespace velmora

#include "velmora/core/provider/manager/provider_manager.h"

#include <QUuid>
#include <algorithm>

#include "framework/core/json/json_text_form.h"
#include "velmora/core/provider/auth/auth_manager.h"
#include "velmora/core/provider/config/config_loader.h"
#include "velmora/core/provider/config/provider_definition_loader.h"
#include "velmora/core/provider/manager/provider_catalog.h"
#include "velmora/core/provider/models/provider_hosts.h"
#include "velmora/core/provider/provider_logging.h"
#include "velmora/core/provider/providers/aliyun_provider.h"
#include "velmora/core/provider/providers/anthropic_provider.h"
#include "velmora/core/provider/providers/deepseek_provider.h"
#include "velmora/core/provider/providers/ombrix_provider.h"
#include "velmora/core/provider/providers/openai_provider.h"
#include "velmora/core/provider/providers/provider_errors.h"
#include "velmora/core/provider/providers/siliconflow_provider.h"
#include "velmora/core/provider/providers/volcengine_provider.h"
#include "velmora/core/provider/reasoning_policy.h"
#include "velmora/core/provider/transform/message_transformer.h"
#include "velmora/core/provider/transform/parameter_adapter.h"

namespace velmora {

namespace json = framework::json;

ProviderManager::ProviderManager(std::shared_ptr<ProviderCatalog> store,
                                 std::shared_ptr<framework::PreferenceStore> preferences)
    : _store(std::move(store)), _preferences(std::move(preferences)) {}

ProviderManager::~ProviderManager() = default;

QCoro::Task<> ProviderManager::initialize() {
    if (_initialized) co_return;
    const framework::AsyncMutex::Guard guard = co_await _initLock.lock();
    if (_initialized) co_return;
    if (!_auth) _auth = std::make_unique<AuthManager>(_preferences);
    if (!_config) _config = std::make_unique<ConfigLoader>(_preferences);
    co_await _auth->initialize();
    co_await _config->initialize();
    {
        const framework::AsyncMutex::Guard load = co_await _loadLock.lock();
        co_await loadProvidersLocked();
    }
    _initialized = true;
}

QCoro::Task<> ProviderManager::reloadProviders() {
    co_await initialize();
    const framework::AsyncMutex::Guard load = co_await _loadLock.lock();
    _store->clear();
    co_await loadProvidersLocked();
    qCInfo(lcVelmoraProvider) << "✅ ProviderManager: providers reloaded";
}

QCoro::Task<> ProviderManager::loadProvidersLocked() {
    const VelmoraConfig settings = co_await _config->loadConfig();
    const std::optional<ProviderMap> definitions =
        co_await ProviderDefinitionLoader::loadFromAssets();
    if (!definitions) {
        qCCritical(lcVelmoraProvider) << "❌ Failed to load providers from assets";
        co_return;
    }
    for (const QString& id : definitions->keys()) {
        Provider provider = *definitions->find(id);
        if (settings.provider) {
            if (const ProviderConfig* override = settings.provider->find(id)) {
                provider.options = *override;
            }
        }
        provider.enabled = !settings.disabledProviders.contains(id);
        provider.key = std::nullopt;
        // An empty base URL leaves the client's default host, which the deployment sets too.
        QString baseUrl = provider.getEffectiveBaseUrl();
        if (baseUrl.isEmpty()) baseUrl = ProviderHosts::llmHost(id);
        if (ProviderHosts::isCleartextRemote(baseUrl)) {
            qCWarning(lcVelmoraProvider).noquote()
                << QStringLiteral(
                       "⚠️  Provider %1 is reached over plain HTTP (%2): its key and "
                       "conversations travel in clear")
                       .arg(id, baseUrl);
        }
        _store->addProvider(id, provider);
        for (const QString& modelId : provider.models.keys()) {
            _store->addModel(id + QLatin1Char('/') + modelId, *provider.models.find(modelId));
        }
    }
    co_await loadAPIKeysLocked();
    if (!_store->currentModel()) {
        if (const std::optional<Model> model = co_await defaultModelLoaded()) {
            _store->setCurrentModel(model);
            qCInfo(lcVelmoraProvider).noquote()
                << QStringLiteral("✅ Auto-selected model: ") + model->uniqueKey();
        }
    }
}

QCoro::Task<> ProviderManager::loadAPIKeysLocked() {
    const QHash<QString, QString> stored = co_await _auth->getAllAPIKeys();
    for (const QString& id : _store->providers().keys()) {
        const Provider* current = _store->providers().find(id);
        if (!current) continue;
        Provider provider = *current;
        if (stored.contains(id)) {
            provider.key = stored.value(id);
        } else {
            const std::optional<QString> key = provider.getAPIKey();
            if (!key || key->isEmpty()) continue;
            provider.key = key;
        }
        _store->addProvider(id, provider);
    }
}

QCoro::Task<> ProviderManager::saveAPIKey(QString providerId, QString key) {
    co_await initialize();
    co_await _auth->saveAPIKey(providerId, key);
    const framework::AsyncMutex::Guard load = co_await _loadLock.lock();
    co_await loadAPIKeysLocked();
}

std::optional<Provider> ProviderManager::getProvider(const QString& providerId) const {
    const Provider* provider = _store->providers().find(providerId);
    return provider ? std::optional<Provider>(*provider) : std::nullopt;
}

std::optional<Model> ProviderManager::getModel(const QString& providerId,
                                               const QString& modelId) const {
    const Model* model = _store->models().find(providerId + QLatin1Char('/') + modelId);
    return model ? std::optional<Model>(*model) : std::nullopt;
}

QList<Model> ProviderManager::getAvailableModels() const {
    QList<Model> available;
    for (const QString& key : _store->models().keys()) {
        const Model* model = _store->models().find(key);
        const Provider* provider = _store->providers().find(model->providerID);
        if (provider && provider->enabled) available.append(*model);
    }
    return sortModels(std::move(available));
}

QList<Model> ProviderManager::sortModels(QList<Model> models) {
    static const QStringList priority = {QStringLiteral("claude-sonnet-4"),
                                         QStringLiteral("gpt-4o"), QStringLiteral("gemini-2.5")};
    auto rank = [](const Model& model) -> qsizetype {
        for (qsizetype i = 0; i < priority.size(); ++i) {
            if (model.id.contains(priority[i])) return i;
        }
        return -1;
    };
    std::stable_sort(models.begin(), models.end(), [&rank](const Model& a, const Model& b) {
        const qsizetype ra = rank(a);
        const qsizetype rb = rank(b);
        if (ra >= 0 && rb >= 0) return ra < rb;
        if (ra >= 0 || rb >= 0) return ra >= 0;
        return b.id < a.id;
    });
    return models;
}

QCoro::Task<std::optional<Model>> ProviderManager::getDefaultModel() {
    if (!_initialized) co_await initialize();
    co_return co_await defaultModelLoaded();
}

QCoro::Task<std::optional<Model>> ProviderManager::defaultModelLoaded() {
    const VelmoraConfig settings = co_await _config->loadConfig();
    if (settings.model) {
        const QStringList pieces = settings.model->split(QLatin1Char('/'));
        if (pieces.size() == 2) co_return getModel(pieces[0], pieces[1]);
    }
    const QList<Provider> enabled = _store->enabledProviders();
    if (enabled.isEmpty()) co_return std::nullopt;
    const Provider& first = enabled.first();
    if (first.models.isEmpty()) co_return std::nullopt;
    co_return *first.models.find(first.models.keys().first());
}

Json ProviderManager::withTransferTraceId(const Json& options) {
    Json headers = Json::object();
    auto given = options.find("headers");
    if (given != options.end() && given->is_object()) headers = *given;
    QString traceId;
    auto explicitId = options.find("traceId");
    if (explicitId != options.end() && !explicitId->is_null()) {
        traceId = json::textForm(*explicitId);
    } else if (auto header = headers.find("X-Trace-Id");
               header != headers.end() && !header->is_null()) {
        traceId = json::textForm(*header);
    } else {
        traceId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    }
    headers["X-Trace-Id"] = traceId;
    Json out = options.is_object() ? options : Json::object();
    out["headers"] = std::move(headers);
    return out;
}

Json ProviderManager::_buildEffectiveOptions(const Json& shaped, const QString& key,
                                             const QString& modelId, const Provider& provider) {
    Json options = shaped;
    options["model"] = modelId;
    options["apiKey"] = key;
    options["baseUrl"] = provider.getEffectiveBaseUrl();
    if (!options.contains("timeout") && provider.options.timeout) {
        options["timeout"] = *provider.options.timeout;
    }
    return withTransferTraceId(options);
}

std::unique_ptr<BaseProvider> ProviderManager::_createProvider(const QString& providerId) {
    if (providerId == QLatin1String("anthropic")) return std::make_unique<AnthropicProvider>();
    if (providerId == QLatin1String("openai")) return std::make_unique<OpenAIProvider>();
    if (providerId == QLatin1String("volcengine")) return std::make_unique<VolcEngineProvider>();
    if (providerId == QLatin1String("aliyun")) return std::make_unique<AliyunProvider>();
    if (providerId == QLatin1String("siliconflow")) return std::make_unique<SiliconFlowProvider>();
    if (providerId == QLatin1String("ombrix")) return std::make_unique<OmbrixProvider>();
    if (providerId == QLatin1String("deepseek")) return std::make_unique<DeepSeekProvider>();
    throw UnimplementedError(QStringLiteral("Provider %1 is not supported").arg(providerId));
}

bool ProviderManager::streams(const QString& providerId) {
    try {
        return _createProvider(providerId)->streams();
    } catch (const UnimplementedError&) {
        return false;
    }
}

std::shared_ptr<BaseProvider> ProviderManager::_getProviderInstance(const QString& providerId) {
    auto it = _clients.find(providerId);
    if (it == _clients.end()) it = _clients.insert(providerId, _createProvider(providerId));
    return *it;
}

QCoro::Task<ProviderManager::PreparedCall> ProviderManager::prepare(QList<Message> messages,
                                                                    QString modelId, Json options,
                                                                    QString providerId) {
    if (!_initialized) co_await initialize();
    const std::optional<Provider> provider = getProvider(providerId);
    if (!provider) {
        throw ProviderException(QStringLiteral("Provider %1 not found").arg(providerId));
    }
    const std::optional<Model> model = getModel(providerId, modelId);
    if (!model) throw ProviderException(QStringLiteral("Model %1 not found").arg(modelId));
    if (!provider->key || provider->key->isEmpty()) {
        throw ProviderException(QStringLiteral("API Key for %1 not found").arg(providerId));
    }
    PreparedCall call;
    call.messages = MessageTransformer::transform(messages, *model);
    const Json adapted = ParameterAdapter::adapt(options, *model);
    const Json shaped =
        resolveProviderReasoningOptions(adapted, providerId, model->capabilities.reasoning);
    call.client = _getProviderInstance(providerId);
    call.options = _buildEffectiveOptions(shaped, *provider->key, modelId, *provider);
    co_return call;
}

QCoro::Task<ChatCompletionResponse> ProviderManager::chatCompletions(
    QList<Message> messages, QString modelId, Json options, QString providerId,
    framework::CancelToken cancel) {
    PreparedCall call =
        co_await prepare(std::move(messages), modelId, std::move(options), std::move(providerId));
    QCoro::Task<ChatCompletionResponse> answer = call.client->chatCompletions(
        std::move(call.messages), modelId, std::move(call.options), std::move(cancel));
    co_return co_await std::move(answer);
}

QCoro::AsyncGenerator<Json> ProviderManager::streamChatCompletions(QList<Message> messages,
                                                                   QString modelId, Json options,
                                                                   QString providerId,
                                                                   framework::CancelToken cancel) {
    PreparedCall call =
        co_await prepare(std::move(messages), modelId, std::move(options), std::move(providerId));
    // The call keeps its client: a dispose() may empty the cache while the stream runs.
    QCoro::AsyncGenerator<Json> chunks = call.client->streamChatCompletions(
        std::move(call.messages), modelId, std::move(call.options), std::move(cancel));
    auto it = co_await chunks.begin();
    while (it != chunks.end()) {
        co_yield *it;
        co_await ++it;
    }
}

void ProviderManager::dispose() {
    _store->clear();
    _clients.clear();
}

}  // namespace velmora

#include "velmora/core/provider/models/provider.h"

#include "velmora/core/provider/models/provider_hosts.h"

namespace velmora {

namespace json = framework::json;

namespace {

std::optional<Json> optionalObject(const Json& j, std::string_view key) {
    const Json* value = json::optObject(j, key);
    return value ? std::optional<Json>(*value) : std::nullopt;
}

}  // namespace

ProviderConfig ProviderConfig::fromJson(const Json& j) {
    json::expectObject(j, "ProviderConfig");
    ProviderConfig config;
    config.apiKey = json::optString(j, "apiKey");
    config.baseURL = json::optString(j, "baseURL");
    config.timeout = json::optInt(j, "timeout");
    config.useCompletionUrls = json::boolOr(j, "useCompletionUrls", false);
    config.headers = optionalObject(j, "headers");
    config.extraOptions = optionalObject(j, "extraOptions");
    return config;
}

Json ProviderConfig::toJson() const {
    Json j = Json::object();
    j["apiKey"] = json::orNull(apiKey);
    j["baseURL"] = json::orNull(baseURL);
    j["timeout"] = json::orNull(timeout);
    j["useCompletionUrls"] = useCompletionUrls;
    j["headers"] = headers.value_or(Json(nullptr));
    j["extraOptions"] = extraOptions.value_or(Json(nullptr));
    return j;
}

std::optional<QString> Provider::getAPIKey() const {
    if (key && !key->isEmpty()) return key;
    for (const QString& name : env) {
        const std::optional<QString> value = ProviderHosts::environmentKey(name);
        if (value && !value->isEmpty()) return value;
    }
    return options.apiKey;
}

QString Provider::getEffectiveBaseUrl() const {
    if (options.baseURL) return *options.baseURL;
    return ProviderHosts::defaultProviderBaseUrl(id);
}

QString providerSourceName(ProviderSource source) {
    switch (source) {
        case ProviderSource::env:
            return QStringLiteral("env");
        case ProviderSource::config:
            return QStringLiteral("config");
        case ProviderSource::api:
            return QStringLiteral("api");
        case ProviderSource::custom:
            break;
    }
    return QStringLiteral("custom");
}

Json Provider::toJson() const {
    Json j = Json::object();
    j["id"] = id;
    j["name"] = name;
    j["source"] = providerSourceName(source);
    j["env"] = env;
    j["key"] = json::orNull(key);
    j["options"] = options.toJson();
    Json modelsJson = Json::object();
    for (const QString& modelId : models.keys()) {
        modelsJson[modelId.toStdString()] = models.find(modelId)->toJson();
    }
    j["models"] = std::move(modelsJson);
    j["enabled"] = enabled;
    return j;
}

}  // namespace velmora

#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace velmora {

// The provider layer's deployment settings: the host of each vendor ("llm_host_<id>": scheme,
// host and an optional path prefix, to which each vendor's fixed path is appended), the
// deployment's environment keys, the VolcEngine endpoint id of the 404 hint, the tenants with
// a provider-definition file of their own and the fallback model id. The development defaults point
// at the stand-in.
class ProviderHosts {
public:
    static QString llmHost(const QString& providerId);
    // Part of the provider definitions: the default base URL of "anthropic", "openai", "google",
    // "deepseek", "alibaba" and "volcengine"; the empty text for any other id.
    static QString defaultProviderBaseUrl(const QString& providerId);
    // The value of one of the eight environment-key names (the setting of the name in lower
    // case, empty by default); none for any other name.
    static std::optional<QString> environmentKey(const QString& name);
    static QString volcengineEndpointId();
    // The model id that stands in when a short model name finds no current model
    // ("default_model_id"; a model of the "volcengine" definitions by default).
    static QString defaultModelId();
    static QStringList tenantCodes();
    // Whether `baseUrl` is plain http:// to a host other than loopback.
    static bool isCleartextRemote(const QString& baseUrl);
};

}  // namespace velmora

#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "velmora/core/provider/models/model.h"
#include "velmora/core/provider/models/ordered_map.h"

namespace velmora {

enum class ProviderSource { env, config, custom, api };

// A provider's connection options, as defined or as the settings override them.
struct ProviderConfig {
    std::optional<QString> apiKey;
    std::optional<QString> baseURL;  // none: the default for the provider id
    std::optional<qint64> timeout;   // milliseconds
    bool useCompletionUrls = false;
    std::optional<Json> headers;
    std::optional<Json> extraOptions;

    // Throws JsonTypeError for a key of the wrong type; "timeout" takes the integer part.
    static ProviderConfig fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const ProviderConfig&) const = default;
};

// One chat-completion service with its models (keyed by model id, in definition order).
struct Provider {
    QString id;
    QString name;
    ProviderSource source = ProviderSource::custom;
    QList<QString> env;
    std::optional<QString> key;
    ProviderConfig options;
    OrderedMap<Model> models;
    bool enabled = false;

    // The key in force: `key` when not empty, else the first non-empty value of the names in
    // `env` among the deployment's environment keys, else `options.apiKey` (may be empty).
    std::optional<QString> getAPIKey() const;
    // `options.baseURL` when present (even empty), else the deployment's default for the id.
    QString getEffectiveBaseUrl() const;

    Json toJson() const;
    bool operator==(const Provider&) const = default;
};

QString providerSourceName(ProviderSource source);

}  // namespace velmora

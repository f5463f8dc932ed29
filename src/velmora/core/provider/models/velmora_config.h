#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "velmora/core/provider/models/ordered_map.h"
#include "velmora/core/provider/models/provider.h"

namespace velmora {

// The user's provider settings, the preference "provider_config".
struct VelmoraConfig {
    std::optional<QString> model;  // provider id, "/", model id
    std::optional<QString> smallModel;
    std::optional<OrderedMap<ProviderConfig>> provider;  // replaces a provider's options whole
    QList<QString> disabledProviders;
    std::optional<QList<QString>> enabledProviders;

    // Throws JsonTypeError for any value of the wrong type, a list entry included.
    static VelmoraConfig fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const VelmoraConfig&) const = default;
};

}  // namespace velmora

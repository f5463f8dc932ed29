#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "velmora/core/provider/models/ordered_map.h"
#include "velmora/core/provider/models/provider.h"

namespace velmora {

using ProviderMap = OrderedMap<Provider>;

// Reads provider definitions (a document {"providers": [...]}) into providers keyed by id, in
// document order. Never throws: a document that cannot be read gives none, a bad provider or
// model entry is logged and skipped. Built providers have source custom, no key and are
// disabled.
class ProviderDefinitionLoader {
public:
    static inline const QString kAssetFolder = QStringLiteral("packages/velmora/assets/config/");
    static inline const QString kDefaultAsset =
        QStringLiteral("packages/velmora/assets/config/providers.json");

    // The default asset, or a tenant's own file in the internal environment when the tenant
    // code is one of the deployment's provider tenants.
    static QCoro::Task<std::optional<ProviderMap>> loadFromAssets();
    // A text that is itself a JSON string is decoded once more.
    static std::optional<ProviderMap> loadFromJsonString(const QString& text);
    static std::optional<ProviderMap> loadFromJsonMap(const Json& document);
    // The asset that applies now.
    static QString assetPath();
};

}  // namespace velmora

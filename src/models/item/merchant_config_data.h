#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "framework/models/lobby/option_item.h"
#include "models/nodes/config_node_data.h"

namespace models {

// The tenant's configuration: personal-agent packages, maps, the LLM provider settings and the
// hospital departments. Every key may be absent or null (empty lists, no providers); a key of
// another JSON kind fails with framework::JsonTypeError naming the key, never a value. The
// provider options hold API keys: hand them only to the key store.
struct MerchantConfigData {
    QList<PackageConfigNodeData> packages;
    QList<MapConfigNodeData> maps;
    std::optional<ProviderConfigNodeData> providers;
    QList<ConfigDeptNodeData> inpatientDept;
    QList<ConfigDeptNodeData> outpatientDept;

    // The providers' options; empty without providers.
    QList<framework::OptionItem> providerOptions() const;
    // The providers' configuration text; empty without providers.
    QString providerConfig() const;

    static MerchantConfigData fromJson(const framework::Json& j);
    framework::Json toJson() const;
};

}  // namespace models

#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "velmora/core/provider/models/ordered_map.h"
#include "velmora/core/provider/models/provider.h"

namespace velmora {

using ProviderMap = OrderedMap<Provider>;
using ModelMap = OrderedMap<Model>;

// The catalogue of providers and models that the provider manager fills and the agent runtime
// takes the current model from. The provider store holds it; the locator answers it for the
// store. UI thread only.
class ProviderCatalog {
public:
    virtual ~ProviderCatalog() = default;

    virtual const ProviderMap& providers() const = 0;
    virtual const ModelMap& models() const = 0;
    virtual const std::optional<Model>& currentModel() const = 0;
    virtual QList<Provider> enabledProviders() const = 0;
    virtual QList<Model> getModelsForProvider(const QString& providerId) const = 0;

    virtual void addProvider(const QString& providerId, const Provider& provider) = 0;
    virtual void addModel(const QString& key, const Model& model) = 0;
    virtual void setCurrentModel(const std::optional<Model>& model) = 0;
    virtual void clear() = 0;
};

}  // namespace velmora

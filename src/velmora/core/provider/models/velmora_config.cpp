#include "velmora/core/provider/models/velmora_config.h"

namespace velmora {

namespace json = framework::json;

namespace {

std::optional<QList<QString>> optionalTexts(const Json& j, std::string_view key) {
    return json::optList<QString>(j, key, [key](const Json& e) { return json::toString(e, key); });
}

}  // namespace

VelmoraConfig VelmoraConfig::fromJson(const Json& j) {
    json::expectObject(j, "VelmoraConfig");
    VelmoraConfig config;
    config.model = json::optString(j, "model");
    config.smallModel = json::optString(j, "small_model");
    if (const Json* providers = json::optObject(j, "provider")) {
        OrderedMap<ProviderConfig> overrides;
        for (auto it = providers->begin(); it != providers->end(); ++it) {
            if (!it->is_object()) throw framework::JsonTypeError("provider", "expected object");
            overrides.insert(framework::json::utf8Text(it.key()), ProviderConfig::fromJson(*it));
        }
        config.provider = std::move(overrides);
    }
    config.disabledProviders = optionalTexts(j, "disabled_providers").value_or(QList<QString>{});
    config.enabledProviders = optionalTexts(j, "enabled_providers");
    return config;
}

Json VelmoraConfig::toJson() const {
    Json j = Json::object();
    j["model"] = json::orNull(model);
    j["small_model"] = json::orNull(smallModel);
    if (provider) {
        Json providers = Json::object();
        for (const QString& id : provider->keys()) {
            providers[id.toStdString()] = provider->find(id)->toJson();
        }
        j["provider"] = std::move(providers);
    } else {
        j["provider"] = nullptr;
    }
    j["disabled_providers"] = disabledProviders;
    j["enabled_providers"] = json::orNull(enabledProviders);
    return j;
}

}  // namespace velmora

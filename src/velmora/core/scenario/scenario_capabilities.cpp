#include "velmora/core/scenario/scenario_capabilities.h"

#include "velmora/core/utils/opt_text_form.h"
#include "velmora/core/utils/scenario_value_coercion.h"

namespace velmora {

using framework::Json;

namespace {

void putIfSet(Json& j, const char* key, const std::optional<QString>& value) {
    if (value) j[key] = *value;
}

}  // namespace

ScenarioDeliveryCapability ScenarioDeliveryCapability::fromJson(const Json& j) {
    if (!j.is_object()) return {};
    return {optTextForm(j, "tool"), optTextForm(j, "schemaId"), optTextForm(j, "renderer")};
}

Json ScenarioDeliveryCapability::toJson() const {
    Json j = Json::object();
    putIfSet(j, "tool", tool);
    putIfSet(j, "schemaId", schemaId);
    putIfSet(j, "renderer", renderer);
    return j;
}

ScenarioCapabilities ScenarioCapabilities::fromJson(const Json& j) {
    if (!j.is_object()) return {};
    ScenarioCapabilities capabilities;
    capabilities.domain = asString(firstPresent(j, {"domain"}));
    capabilities.profileType = asString(firstPresent(j, {"profileType"}));
    capabilities.hostScope = asString(firstPresent(j, {"hostScope"}));
    capabilities.runtimeScope = asString(firstPresent(j, {"runtimeScope"}));
    capabilities.primaryAgentId = asString(firstPresent(j, {"primaryAgentId"}));
    const Json* delivery = firstPresent(j, {"delivery"});
    capabilities.delivery = ScenarioDeliveryCapability::fromJson(delivery ? *delivery : Json());
    if (const Json* ui = firstPresent(j, {"ui"}); ui && ui->is_object()) {
        capabilities.mode = asString(firstPresent(*ui, {"mode"}));
        capabilities.supportsVersions = tolerantBoolean(firstPresent(*ui, {"supportsVersions"}));
    }
    return capabilities;
}

Json ScenarioCapabilities::toJson() const {
    Json j = Json::object();
    putIfSet(j, "domain", domain);
    putIfSet(j, "profileType", profileType);
    putIfSet(j, "hostScope", hostScope);
    putIfSet(j, "runtimeScope", runtimeScope);
    putIfSet(j, "primaryAgentId", primaryAgentId);
    if (!delivery.isEmpty()) j["delivery"] = delivery.toJson();
    if (mode || supportsVersions) {
        Json ui = Json::object();
        putIfSet(ui, "mode", mode);
        if (supportsVersions) ui["supportsVersions"] = true;
        j["ui"] = std::move(ui);
    }
    return j;
}

bool ScenarioCapabilities::isEmpty() const {
    return !domain && !profileType && !hostScope && !runtimeScope && !primaryAgentId &&
           delivery.isEmpty() && !mode && !supportsVersions;
}

}  // namespace velmora

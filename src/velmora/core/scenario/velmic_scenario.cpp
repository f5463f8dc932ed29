#include "velmora/core/scenario/velmic_scenario.h"

#include "velmora/core/utils/opt_text_form.h"

namespace velmora {

using framework::Json;

ScenarioDeliveryCapability ScenarioDeliveryCapability::fromJson(const Json& j) {
    if (!j.is_object()) return {};
    return {optTextForm(j, "tool"), optTextForm(j, "schemaId"), optTextForm(j, "renderer")};
}

ScenarioCapabilities ScenarioCapabilities::fromJson(const Json& j) {
    if (!j.is_object()) return {};
    const auto it = j.find("delivery");
    return {ScenarioDeliveryCapability::fromJson(it == j.end() ? Json() : *it)};
}

}  // namespace velmora

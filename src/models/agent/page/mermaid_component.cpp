#include "models/agent/page/mermaid_component.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kMermaidComponentFields =
    json::fields<MermaidComponent>("MermaidComponent", json::field("code", &MermaidComponent::code),
                                   json::field("title", &MermaidComponent::title));

MermaidComponent MermaidComponent::fromJson(const framework::Json& j) {
    return kMermaidComponentFields.decode(j);
}

framework::Json MermaidComponent::toJson() const { return kMermaidComponentFields.encode(*this); }

}  // namespace models

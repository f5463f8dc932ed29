#include "models/agent/page/markdown_component.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kMarkdownComponentFields = json::fields<MarkdownComponent>(
    "MarkdownComponent", json::field("content", &MarkdownComponent::content));

MarkdownComponent MarkdownComponent::fromJson(const framework::Json& j) {
    return kMarkdownComponentFields.decode(j);
}

framework::Json MarkdownComponent::toJson() const { return kMarkdownComponentFields.encode(*this); }

}  // namespace models

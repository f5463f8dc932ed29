#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "models/agent/page/page_component_base.h"

namespace models {

// A diagram source with an optional title. (kind "MERMAID")
struct MermaidComponent final : PageComponentBase {
    std::optional<QString> code;
    std::optional<QString> title;

    MermaidComponent() : PageComponentBase("MERMAID") {}
    static MermaidComponent fromJson(const framework::Json& j);
    framework::Json toJson() const override;
    bool operator==(const MermaidComponent&) const = default;
};

}  // namespace models

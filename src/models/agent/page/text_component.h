#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "models/agent/page/page_component_base.h"

namespace models {

// A text with an optional style name. (kind "TEXT")
struct TextComponent final : PageComponentBase {
    std::optional<QString> text;
    std::optional<QString> textStyle;

    TextComponent() : PageComponentBase("TEXT") {}
    static TextComponent fromJson(const framework::Json& j);
    framework::Json toJson() const override;
    bool operator==(const TextComponent&) const = default;
};

}  // namespace models

#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "models/agent/page/page_component_base.h"

namespace models {

// A markdown text. (kind "MARKDOWN")
struct MarkdownComponent final : PageComponentBase {
    std::optional<QString> content;

    MarkdownComponent() : PageComponentBase("MARKDOWN") {}
    static MarkdownComponent fromJson(const framework::Json& j);
    framework::Json toJson() const override;
    bool operator==(const MarkdownComponent&) const = default;
};

}  // namespace models

#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "models/agent/page/page_component_base.h"

namespace models {

// A title; `level` has no default. (kind "TITLE")
struct TitleComponent final : PageComponentBase {
    std::optional<QString> text;
    std::optional<qint64> level;

    TitleComponent() : PageComponentBase("TITLE") {}
    static TitleComponent fromJson(const framework::Json& j);
    framework::Json toJson() const override;
    bool operator==(const TitleComponent&) const = default;
};

}  // namespace models

#pragma once

#include <QString>

#include "framework/core/json/json.h"
#include "models/agent/page/page_component_base.h"

namespace models {

// A button label. (kind "BUTTON")
struct ButtonComponent final : PageComponentBase {
    QString text;

    ButtonComponent() : PageComponentBase("BUTTON") {}
    static ButtonComponent fromJson(const framework::Json& j);
    framework::Json toJson() const override;
    bool operator==(const ButtonComponent&) const = default;
};

}  // namespace models

#pragma once

#include <QString>

#include "framework/core/json/json.h"
#include "models/agent/page/page_component_base.h"

namespace models {

// A text field placeholder. (kind "INPUT")
struct InputComponent final : PageComponentBase {
    QString placeholder;

    InputComponent() : PageComponentBase("INPUT") {}
    static InputComponent fromJson(const framework::Json& j);
    framework::Json toJson() const override;
    bool operator==(const InputComponent&) const = default;
};

}  // namespace models

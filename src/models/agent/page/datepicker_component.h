#pragma once

#include "framework/core/json/json.h"
#include "models/agent/page/page_component_base.h"

namespace models {

// A date picker in one of its layouts. (kind "DATE_PICKER")
struct DatepickerComponent final : PageComponentBase {
    qint64 layout = 1;

    DatepickerComponent() : PageComponentBase("DATE_PICKER") {}
    static DatepickerComponent fromJson(const framework::Json& j);
    framework::Json toJson() const override;
    bool operator==(const DatepickerComponent&) const = default;
};

}  // namespace models

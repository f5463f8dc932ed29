#pragma once

#include <QString>

#include "framework/core/json/json.h"
#include "models/agent/page/page_component_base.h"

namespace models {

// A slider with its end labels, range and step. (kind "SLIDER")
struct SliderComponent final : PageComponentBase {
    QString left;
    QString right;
    qint64 min = 0;
    qint64 max = 100;
    double step = 1.0;

    SliderComponent() : PageComponentBase("SLIDER") {}
    static SliderComponent fromJson(const framework::Json& j);
    framework::Json toJson() const override;
    bool operator==(const SliderComponent&) const = default;
};

}  // namespace models

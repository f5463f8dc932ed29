#pragma once

#include <QList>

#include "framework/core/json/json.h"
#include "models/agent/page/page_component_base.h"
#include "models/agent/page/timeline_item.h"

namespace models {

// A timeline of items. (kind "TIMELINE")
struct TimelineComponent final : PageComponentBase {
    QList<TimelineItem> items;

    TimelineComponent() : PageComponentBase("TIMELINE") {}
    static TimelineComponent fromJson(const framework::Json& j);
    framework::Json toJson() const override;
    bool operator==(const TimelineComponent&) const = default;
};

}  // namespace models

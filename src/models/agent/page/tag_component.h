#pragma once

#include <QList>

#include "framework/core/json/json.h"
#include "models/agent/page/page_component_base.h"
#include "models/agent/page/tag_item.h"

namespace models {

// A row of tags. (kind "TAG")
struct TagComponent final : PageComponentBase {
    QList<TagItem> tags;

    TagComponent() : PageComponentBase("TAG") {}
    static TagComponent fromJson(const framework::Json& j);
    framework::Json toJson() const override;
    bool operator==(const TagComponent&) const = default;
};

}  // namespace models

#pragma once

#include <QString>

#include "framework/core/json/json.h"
#include "framework/core/json/json_dom_value.h"

namespace framework {

// One line of a stored prompt or conversation.
struct PromptItemData {
    QString role;
    QString content;
    QString reason;
    QString mark;

    static PromptItemData fromJson(const Json& j);
    static PromptItemData fromDom(const json::DomValue& v);
    Json toJson() const;
    bool operator==(const PromptItemData&) const = default;
};

}  // namespace framework

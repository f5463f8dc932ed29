#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace models {

// One message of a stored conversation.
struct PromptItemData {
    QString role;
    QString content;
    QString reason;  // empty when absent
    QString mark;    // empty when absent

    // "role" and "content" are required texts; throws JsonTypeError naming the key.
    static PromptItemData fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const PromptItemData&) const = default;
};

}  // namespace models

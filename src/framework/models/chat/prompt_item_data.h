#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace framework {

// One line of a stored prompt or conversation.
struct PromptItemData {
    QString role;
    QString content;
    QString reason;
    QString mark;

    static PromptItemData fromJson(const Json& j) {
        json::expectObject(j, "PromptItemData");
        return {json::requireString(j, "role"), json::requireString(j, "content"),
                json::stringOr(j, "reason", QString()), json::stringOr(j, "mark", QString())};
    }
    Json toJson() const {
        return {{"role", role}, {"content", content}, {"reason", reason}, {"mark", mark}};
    }
    bool operator==(const PromptItemData&) const = default;
};

}  // namespace framework

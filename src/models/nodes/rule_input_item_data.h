#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// One input rule of an agent-driven journey node: the table, keywords, most rows and a window in
// minutes, which is kept as the number it came as (integer or real).
struct RuleInputItemData {
    QString tableName;
    std::optional<QString> keywords;
    qint64 maxCount = 0;
    framework::Json recentMinutes;

    static RuleInputItemData fromJson(const framework::Json& j);
    framework::Json toJson() const;
};

}  // namespace models

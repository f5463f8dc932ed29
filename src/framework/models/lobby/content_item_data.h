#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace framework {

// A recommended content item.
struct ContentItemData {
    QString text;
    QString img;
    std::optional<QString> intro;
    std::optional<QString> recReason;
    std::optional<qint64> jsonId;
    std::optional<qint64> tableType;
    std::optional<qint64> flowType;
    std::optional<qint64> contentType;
    qint64 modeType = 2;
    std::optional<qint64> minutes;  // a number here, unlike NavContentNodeData
    qint64 stars = 0;

    // The subtitle to show: the recommendation reason, else the intro, else empty.
    QString description() const;

    static ContentItemData fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const ContentItemData&) const = default;
};

}  // namespace framework

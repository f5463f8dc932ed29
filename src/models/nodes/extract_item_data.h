#pragma once

#include <QString>
#include <optional>

namespace models {

// One entry of a timeline message. Timeline messages are never decoded, so it has no JSON form.
struct ExtractItemData {
    std::optional<qint64> time;  // epoch ms
    std::optional<QString> content;

    // `time` as "yyyy-MM-dd" in local time; "/" for an absent time or one below 1.
    QString dateTimeStr() const;
    // `content`, or "无" when absent.
    QString contentText() const;
};

}  // namespace models

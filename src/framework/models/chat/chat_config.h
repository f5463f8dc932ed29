#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace framework {

// The configuration of a chat entry as listed for a product line.
struct ChatConfig {
    qint64 id = -1;
    QString name;
    QString img;
    std::optional<QString> subName;
    std::optional<qint64> type;
    std::optional<QString> tenant;
    std::optional<QString> merchant;
    std::optional<QString> intro;

    static ChatConfig fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const ChatConfig&) const = default;
};

}  // namespace framework

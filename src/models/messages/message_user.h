#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// The author of a chat message. `id` is required (any number, truncated); the others are
// optional and encode as null when absent.
struct MessageUser {
    std::optional<QString> nickName;
    qint64 id = -1;
    std::optional<QString> imageUrl;
    std::optional<qint64> sendObj;

    // The author of every message the local questionnaire engine makes: empty nickName and
    // imageUrl, id -1, sendObj 1.
    static MessageUser robot();
    // The author of messages made locally for the user's side: id -1, everything else null.
    static MessageUser anonymous();

    static MessageUser fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const MessageUser&) const = default;
};

}  // namespace models

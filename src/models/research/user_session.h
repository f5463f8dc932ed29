#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace models {

// A stored conversation of the session history.
struct UserSession {
    qint64 id = -1;
    QString uuid;
    QString title;
    QString message;        // the final message
    qint64 createTime = 0;  // 0 or less when unknown
    QString prompts;        // JSON text
    QString detail;         // JSON object text; may carry "uuid"

    static UserSession fromJson(const framework::Json& j);
    bool operator==(const UserSession&) const = default;
};

}  // namespace models

#pragma once

#include <QColor>
#include <QString>

#include "framework/core/json/json.h"
#include "framework/models/user/user_data.h"

namespace models {

// One keyword recognised in a subject's conversation, with a level from 1 to 7. Required: "id",
// "userId", "chatId", "keyword", "level", "text", "createTime"; its type is always 2.
struct StatRecognizeSimple : framework::UserData {
    StatRecognizeSimple();

    QString keyword;
    qint64 level = 0;

    static StatRecognizeSimple fromJson(const framework::Json& j);
    framework::Json toJson() const;

    QString createTimeStr() const;  // "yyyy-MM-dd HH:mm", "/" for a time below 1
    // Red, orange, amber, green, blue, indigo, purple for levels 1 to 7; grey otherwise.
    QColor color() const override;
    bool operator==(const StatRecognizeSimple&) const = default;
};

}  // namespace models

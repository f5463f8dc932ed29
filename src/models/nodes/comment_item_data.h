#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "framework/models/user/user_info.h"

namespace models {

// One comment of a record. Of the author's account record only `userId`, `nickName` and
// `avatarUrl` are kept: its token, phone number and the rest are dropped on decoding and never
// logged.
struct CommentDetailItem {
    qint64 id = 0;
    qint64 userId = 0;
    QString content;
    qint64 createTime = 0;
    std::optional<framework::UserInfo> userInfo;

    static CommentDetailItem fromJson(const framework::Json& j);
    framework::Json toJson() const;
};

// The comment summary of a record; every key required.
struct CommentItemData {
    qint64 good = 0;
    qint64 bad = 0;
    qint64 comment = 0;
    QList<CommentDetailItem> comments;

    static CommentItemData fromJson(const framework::Json& j);
    framework::Json toJson() const;
};

}  // namespace models

#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "models/nodes/comment_item_data.h"

namespace client {

// A logged model completion of a comparison build, with its ratings and comments. The integers,
// "model" and "temperature" are required (JsonTypeError naming the key); the texts and the
// comment list may be absent. toJson writes every key in wire order, nulls included.
struct DwdGptCompletions {
    qint64 id = -1;
    qint64 userId = -1;
    qint64 jsonId = -1;
    qint64 flowType = 0;
    qint64 tableId = -1;
    qint64 tableType = 0;
    qint64 type = 0;
    std::optional<QString> code;
    std::optional<QString> tags;
    std::optional<QString> source;
    std::optional<QString> instruct;
    std::optional<QString> input;
    std::optional<QString> output;
    std::optional<QList<models::CommentDetailItem>> comments;
    qint64 good = 0;
    qint64 bad = 0;
    qint64 comment = 0;
    QString model;
    double temperature = 0;
    qint64 score = 0;
    qint64 status = 0;
    qint64 createTime = 0;
    qint64 updateTime = 0;
    bool commentsOpen = false;  // the card's comment list is shown; not in JSON

    // Local "MM-dd HH:mm".
    QString createTimeStr() const;
    // The output with each "/" before a line break dropped (only when it holds a line break).
    QString outputStr() const;

    static DwdGptCompletions fromJson(const framework::Json& j);
    framework::Json toJson() const;
};

}  // namespace client

#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "models/nodes/comment_item_data.h"

namespace models {

// One logged model completion as the warehouse keeps it for review: the flow and table that
// produced it, instruction, input and output, model and temperature, the reviewers' votes, score
// and comments.
struct DwdGptCompletions {
    qint64 id = 0;
    qint64 userId = 0;
    qint64 jsonId = 0;
    qint64 flowType = 0;
    qint64 tableId = 0;
    qint64 tableType = 0;
    qint64 type = 0;
    std::optional<QString> code;
    std::optional<QString> tags;
    std::optional<QString> source;
    std::optional<QString> instruct;
    std::optional<QString> input;
    std::optional<QString> output;
    std::optional<QList<CommentDetailItem>> comments;  // absent: no list, not an empty one
    qint64 good = 0;
    qint64 bad = 0;
    qint64 comment = 0;
    QString model;
    double temperature = 0;
    qint64 score = 0;
    qint64 status = 0;
    qint64 createTime = 0;
    qint64 updateTime = 0;
    // Whether the review card shows the comments; false after reading, never encoded.
    bool commentsExpanded = false;

    // Required: every key but code, tags, source, instruct, input, output and comments. Throws
    // JsonTypeError naming the key.
    static DwdGptCompletions fromJson(const framework::Json& j);
    framework::Json toJson() const;

    QString createTimeStr() const;  // local "MM-dd HH:mm"
    // The output for display: with a line break in it, every "/" right before a line break is
    // dropped; otherwise as it is. The empty text without output.
    QString outputStr() const;
};

}  // namespace models

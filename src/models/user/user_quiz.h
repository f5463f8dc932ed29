#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "framework/core/json/json_dom_value.h"
#include "framework/models/user/user_data.h"
#include "models/nodes/quiz_settle_item_data.h"

namespace models {

// One questionnaire result in full. Required: "id", "userId". The base's type, title, tableName,
// dateTime and chatId are fixed and neither read nor written.
struct UserQuiz : framework::UserData {
    static constexpr qint64 kTableDataType = 16;

    UserQuiz();
    qint64 tableDataType() const override { return kTableDataType; }

    qint64 nodeId = -1;
    qint64 groupId = -1;
    qint64 taskId = -1;
    qint64 stage = -1;
    qint64 value = -1;
    QString scores;                  // JSON text: node id -> answer
    std::optional<QString> results;  // JSON text: list of settle items
    std::optional<QString> simples;
    std::optional<QString> kvs;
    qint64 updateTime = 0;
    qint64 status = -1;
    QString phase = QStringLiteral("0W");
    std::optional<QString> twinName;
    std::optional<QString> twinNum;
    QString detail;

    static UserQuiz fromJson(const framework::Json& j);
    static UserQuiz fromDom(const framework::json::DomValue& v);  // by the same rules
    framework::Json toJson() const;

    // The items of `results`, decoded on every call; empty for an absent or empty text. Throws
    // JsonTypeError when the text is not a JSON list of objects.
    QList<QuizSettleItemData> settleItems() const;
    QString createTimeStr() const;  // local "yyyy-MM-dd HH:mm"
    bool operator==(const UserQuiz&) const = default;
};

// The short form of a questionnaire result in lists. Required: "id", "userId", "text",
// "createTime", "jsonId", "flowType", "nodeId", "groupId", "updateTime".
struct UserQuizSimple : framework::UserData {
    UserQuizSimple();

    qint64 nodeId = -1;
    qint64 groupId = -1;
    std::optional<QString> simples;  // JSON text: list of settle items
    std::optional<QString> twinName;
    std::optional<QString> userName;
    std::optional<qint64> status;
    qint64 updateTime = 0;
    QString detail;
    QString phase = QStringLiteral("0W");

    static UserQuizSimple fromJson(const framework::Json& j);
    framework::Json toJson() const;

    // The items of `simples`, decoded on every call; throws as UserQuiz::settleItems.
    QList<QuizSettleItemData> settleItems() const;
    QString createTimeStr() const;  // "MM-dd HH:mm", "/" for a time below 1
    QString typeName() const override { return QStringLiteral("问卷"); }
    bool operator==(const UserQuizSimple&) const = default;
};

}  // namespace models

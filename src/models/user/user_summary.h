#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "framework/core/json/json_dom_value.h"
#include "framework/models/user/user_data.h"
#include "models/nodes/category_item_data.h"

namespace models {

// One AI summary in full. Required: "userId". Its `summary` holds the category items as JSON
// text.
struct UserSummary : framework::UserData {
    static constexpr qint64 kTableDataType = 1;

    UserSummary();
    qint64 tableDataType() const override { return kTableDataType; }

    qint64 nodeId = -1;
    qint64 groupId = -1;
    QString summary;  // JSON text: list of category items
    std::optional<qint64> taskId;
    std::optional<QString> twinName;
    std::optional<QString> twinNum;
    QString phase = QStringLiteral("0W");
    QString detail;

    static UserSummary fromJson(const framework::Json& j);
    static UserSummary fromDom(const framework::json::DomValue& v);  // by the same rules
    framework::Json toJson() const;

    // The items of `summary`, decoded on every call; empty for an empty text. Throws
    // JsonTypeError when the text is not a JSON list of category objects.
    QList<CategoryItemData> categories() const;
    QString createTimeStr() const;  // local "yyyy-MM-dd HH:mm"
    bool operator==(const UserSummary&) const = default;
};

// The short form of an AI summary in lists. Required: "id", "userId", "text", "createTime",
// "jsonId", "flowType", "nodeId", "groupId". Its type is always 1.
struct UserSummarySimple : framework::UserData {
    UserSummarySimple();

    qint64 nodeId = -1;
    qint64 groupId = -1;
    // The picture as sent: absent stays absent and is written back as null. The base's `img`
    // holds the same text, empty when absent, for readers of any record.
    std::optional<QString> img;
    QString summary;
    std::optional<qint64> archiveId;
    std::optional<QString> archiveName;
    std::optional<QString> twinName;
    std::optional<QString> userName;
    QString detail;
    QString phase = QStringLiteral("0W");

    static UserSummarySimple fromJson(const framework::Json& j);
    framework::Json toJson() const;

    QString createTimeStr() const;  // "MM-dd HH:mm", "/" for a time below 1
    QString typeName() const override { return QStringLiteral("表单"); }
    bool operator==(const UserSummarySimple&) const = default;
};

}  // namespace models

#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "framework/models/user/user_data.h"

namespace framework {

// A task issued to a subject.
struct UserTask : UserData {
    UserTask();

    QString description;
    qint64 productLine = 0;
    qint64 journeyId = -1;
    qint64 groupId = -1;
    qint64 taskId = -1;  // task template
    qint64 parentId = -1;
    qint64 parentType = -1;
    qint64 nodeId = -1;
    qint64 contentType = -1;
    qint64 mode = -1;
    qint64 status = -1;
    qint64 timer = -1;
    qint64 startupTime = 0;
    qint64 intervalTime = 0;
    qint64 deadlineTime = 0;
    qint64 latelyFinishTime = 0;
    qint64 finishTimer = 0;
    std::optional<QString> userName;
    QString detail;

    QColor color() const override { return scheduledRowColor(createTime, status); }
    // The label of the task's content type; "记录" for any type without one.
    QString typeName() const override;
    // The label of any content type, as typeName() names the task's.
    static QString typeNameOf(qint64 contentType);
    // Last finish time as local "yyyy-MM-dd HH:mm"; "/" when unset.
    QString latelyFinishTimeStr() const;
    // From issue (createTime) to deadline, as a range text.
    QString validTimeRange() const;
    // Text form for logs.
    QString toString() const;

    static UserTask fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const UserTask&) const = default;
};

// The status summary of a task; its own keys are all required.
struct UserTaskStatus : UserData {
    UserTaskStatus();

    qint64 status = -1;
    qint64 latelyFinishTime = 0;
    QString description;
    qint64 deadlineTime = 0;

    static UserTaskStatus fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const UserTaskStatus&) const = default;
};

}  // namespace framework

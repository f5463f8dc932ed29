#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// One task board entry of a group or an admission: a scoring, dialogue or subject task.
struct TaskBoard {
    qint64 id = -1;
    qint64 groupId = -1;
    QString name;
    std::optional<QString> description;
    QString empi;
    QString code;
    QString serialNumber;
    qint64 tableId = -1;
    qint64 tableType = 0;
    qint64 type = 0;  // 2 dialogue, 3 subject task, else scoring
    qint64 status = 0;
    qint64 sort = 0;
    qint64 createTime = 0;
    qint64 updateTime = 0;

    // Every key but "description" is required; throws JsonTypeError.
    static TaskBoard fromJson(const framework::Json& j);
    framework::Json toJson() const;

    QString createTimeStr() const;  // local "yyyy-MM-dd HH:mm"
    bool operator==(const TaskBoard&) const = default;
};

}  // namespace models

#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace models {

// A server task trigger an agent can listen to. Every key is required; a missing key or one of
// another JSON type throws JsonTypeError naming it. `selected` is the screen's mark, never in the
// JSON and false when decoded.
struct TaskTrigger {
    qint64 id = 0;
    QString name;
    QString description;
    QString key;
    qint64 status = 0;
    qint64 productLine = 0;
    qint64 intervalTime = 0;
    qint64 createTime = 0;
    qint64 updateTime = 0;
    bool selected = false;

    static TaskTrigger fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const TaskTrigger&) const = default;
};

}  // namespace models

#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace models {

// A typed, timestamped mark of a node: type 0 a log entry, 1 stamped when the engine enters the
// node, 2 when it leaves it. `type` and `text` are required; `value` is any JSON value (null when
// absent), `timestamp` epoch milliseconds (0 until stamped).
struct MarkItemNodeData {
    qint64 type = 0;
    QString text;
    framework::Json value;
    qint64 timestamp = 0;
    qint64 nodeType = 0;

    // "MarkItemNodeData{type: …, text: …, timestamp: …}", for logs.
    QString toString() const;

    static MarkItemNodeData fromJson(const framework::Json& j);
    framework::Json toJson() const;
};

}  // namespace models

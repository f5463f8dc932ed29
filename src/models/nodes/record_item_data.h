#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace models {

// One record of a record list: every key required, `nodeId` any number (truncated). Encodes
// `nodeId`, `text`, `content` in this order.
struct RecordItemData {
    qint64 nodeId = 0;
    QString text;
    QString content;

    static RecordItemData fromJson(const framework::Json& j);
    framework::Json toJson() const;
};

}  // namespace models

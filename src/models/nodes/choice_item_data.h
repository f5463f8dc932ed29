#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace models {

// One answer choice of a scored question. `nodeId`, `text` and `score` are required; `index` is
// the authored ordinal (0 when absent), not the position an answer reports.
struct ChoiceItemData {
    qint64 nodeId = 0;
    QString text;
    double score = 0;
    qint64 index = 0;

    static ChoiceItemData fromJson(const framework::Json& j);
    framework::Json toJson() const;
};

}  // namespace models

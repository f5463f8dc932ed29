#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace models {

// A settled dimension as the report messages carry it; every key required.
struct DimSettleQuizItemData {
    QString result;
    QString explain;
    QString text;
    QString dimId;
    qint64 score = 0;
    qint64 value = 0;

    static DimSettleQuizItemData fromJson(const framework::Json& j);
    framework::Json toJson() const;
};

}  // namespace models

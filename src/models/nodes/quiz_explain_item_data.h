#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// The scored result of one dimension, as the settle call answers it. `originalTotal`, `dimId`
// and `settleType` are required; the texts default to empty, `original` and `score` to 0.
struct QuizExplainItemData {
    QString explain;
    qint64 originalTotal = 0;
    qint64 original = 0;
    QString result;
    QString dimId;
    qint64 score = 0;  // on a scale of 100
    QString text;
    std::optional<qint64> testTotal;
    std::optional<qint64> value;
    qint64 settleType = 0;
    std::optional<qint64> addition;

    static QuizExplainItemData fromJson(const framework::Json& j);
    framework::Json toJson() const;
};

}  // namespace models

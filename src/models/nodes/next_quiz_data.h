#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// One answer to a scored question, as the cards send it with "next_ques". `nodeId`, `dimId` and
// `score` are required; `index` is the chosen option's position, `text` a typed answer.
struct NextQuizData {
    qint64 nodeId = 0;
    QString dimId;
    double score = 0;
    std::optional<qint64> index;
    std::optional<QString> text;
    std::optional<QList<NextQuizData>> items;

    static NextQuizData fromJson(const framework::Json& j);
    framework::Json toJson() const;
};

}  // namespace models

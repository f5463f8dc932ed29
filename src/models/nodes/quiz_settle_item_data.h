#pragma once

#include <QList>
#include <QString>

#include "framework/core/json/json.h"

namespace models {

// One settled dimension of a questionnaire result; every key may be absent.
struct QuizSettleItemData {
    QString text;
    double score = 0;
    double original = 0;
    double originalTotal = 0;
    qint64 result = 0;
    QString explain;
    qint64 dimId = 0;
    QList<qint64> showResults{2, 3};

    static QuizSettleItemData fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const QuizSettleItemData&) const = default;
};

}  // namespace models

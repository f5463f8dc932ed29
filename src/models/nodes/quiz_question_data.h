#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace models {

// One question of a stored questionnaire result, its node JSON as text; every key required.
struct QuizQuestionData {
    QString text;
    QString infoJson;
    qint64 nodeType = 0;
    qint64 nodeId = 0;
    qint64 posX = 0;
    qint64 posY = 0;
    // "QuizQuestionData{text: …, infoJson: …, nodeType: …, nodeId: …, posX: …, posY: …}".
    QString toString() const;

    static QuizQuestionData fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const QuizQuestionData&) const = default;
};

}  // namespace models

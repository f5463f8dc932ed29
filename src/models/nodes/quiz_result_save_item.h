#pragma once

#include <QList>
#include <QString>

#include "models/nodes/quiz_explain_item_data.h"
#include "models/nodes/quiz_result_map.h"
#include "models/nodes/quiz_scores.h"

namespace models {

// Everything a finished local questionnaire produced, handed to the finish callback: the answers
// by node and by dimension and the settlement results (empty when no settle step ran).
struct QuizResultSaveItem {
    QuizScores scores;
    QuizResultMap resultMap;
    QList<QuizExplainItemData> results;

    // "QuizResultSaveItem{scores: …, results: …}".
    QString toString() const;
};

}  // namespace models

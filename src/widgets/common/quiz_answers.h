#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "models/nodes/choice_item_data.h"
#include "models/nodes/next_quiz_data.h"
#include "models/nodes/quiz_question_data.h"

namespace widgets {

// How an answered questionnaire's texts read: the answers of a result's `scores` text and the
// options of a question's `infoJson`, both outside text. Pure; any thread.
struct QuizAnswers {
    // "A" for position 0, "B" for 1, and so on.
    static QString letterOf(qint64 position);
    // The answers of a `scores` text by node id, a later one replacing an earlier; none when
    // the text is not a JSON object. An answer that is no answer record is skipped.
    static QHash<qint64, models::NextQuizData> answersOf(const QString& scores);
    // The options of a question: its `infoJson` object's "options"; none for free text, for
    // any other JSON, for text that is not JSON or for a list holding no option records.
    static QList<models::ChoiceItemData> optionsOf(const models::QuizQuestionData& question);
    // The letters chosen for a question (multiple or single choice), none for other kinds.
    static QStringList chosenLetters(const models::QuizQuestionData& question,
                                     const std::optional<models::NextQuizData>& answer);
};

}  // namespace widgets

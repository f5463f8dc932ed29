#pragma once

#include <QList>

#include "framework/core/json/json.h"
#include "models/nodes/quiz_question_data.h"
#include "models/nodes/quiz_settle_item_data.h"
#include "models/user/user_quiz.h"

namespace models {

// A subject's questionnaire results with the questionnaire's questions and dimensions; all three
// lists are required.
struct UserQuizDetail {
    QList<UserQuiz> userQuizList;
    QList<QuizQuestionData> questionList;
    QList<QuizSettleItemData> dimList;

    static UserQuizDetail fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const UserQuizDetail&) const = default;
};

// One questionnaire result with its questions and dimensions; all three keys are required.
struct UserQuizDataDetails {
    UserQuiz quiz;
    QList<QuizQuestionData> questionList;
    QList<QuizSettleItemData> dimList;

    static UserQuizDataDetails fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const UserQuizDataDetails&) const = default;
};

}  // namespace models

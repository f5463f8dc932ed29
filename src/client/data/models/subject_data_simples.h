#pragma once

#include <QList>

#include "framework/core/json/json.h"
#include "models/user/user_quiz.h"
#include "models/user/user_summary.h"

namespace client {

// The short lists of one subject's questionnaire results and AI summaries. Both lists are
// required arrays of objects; fromJson throws JsonTypeError naming the key.
struct SubjectDataSimples {
    QList<models::UserQuizSimple> quizList;
    QList<models::UserSummarySimple> summaryList;

    bool isEmpty() const { return quizList.isEmpty() && summaryList.isEmpty(); }

    static SubjectDataSimples fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const SubjectDataSimples&) const = default;
};

}  // namespace client

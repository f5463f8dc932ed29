#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "models/nodes/next_quiz_data.h"
#include "models/user/user_quiz_detail.h"

class QVBoxLayout;

namespace models {
class UserApi;
}

namespace widgets {

// One answered questionnaire as the subject filled it in: the submit time and, per question,
// the options with the chosen ones marked or the typed answer. Loads once from `api` (not null)
// after its first frame; a failed load leaves only the submit-time line. Emits
// "needRefreshTask" when it goes, so that task lists reload. UI thread only.
class QuizDetailsWidget : public QWidget {
    Q_OBJECT

public:
    QuizDetailsWidget(std::shared_ptr<models::UserApi> api, qint64 quizId, qint64 jsonId,
                      QWidget* parent = nullptr);
    ~QuizDetailsWidget() override;

    const std::optional<models::UserQuizDataDetails>& details() const { return _details; }

private:
    void showDetails(models::UserQuizDataDetails details);
    QWidget* buildQuestion(int number, const models::QuizQuestionData& question);

    std::shared_ptr<models::UserApi> _api;
    std::optional<models::UserQuizDataDetails> _details;
    QHash<qint64, models::NextQuizData> _answers;
    QVBoxLayout* _column = nullptr;
};

}  // namespace widgets

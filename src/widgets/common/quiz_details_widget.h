#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "models/nodes/choice_item_data.h"
#include "models/nodes/next_quiz_data.h"
#include "models/nodes/quiz_question_data.h"
#include "models/user/user_quiz_detail.h"

class QVBoxLayout;

namespace models {
class UserApi;
}

namespace widgets {

// One answered questionnaire as the subject filled it in: the submit time and, per question,
// the options with the chosen ones marked or the typed answer. Loads once from the locator's
// UserApi after its first frame; a failed load leaves only the submit-time line. Emits
// "needRefreshTask" when it goes, so that task lists reload. UI thread only.
class QuizDetailsWidget : public QWidget {
    Q_OBJECT

public:
    QuizDetailsWidget(qint64 quizId, qint64 jsonId, QWidget* parent = nullptr);
    ~QuizDetailsWidget() override;

    const std::optional<models::UserQuizDataDetails>& details() const { return _details; }

    // "A" for position 0, "B" for 1, and so on.
    static QString letterOf(qint64 position);
    // The answers of a `scores` text by node id, a later one replacing an earlier; none when
    // the text is not a JSON object.
    static QHash<qint64, models::NextQuizData> answersOf(const QString& scores);
    // The options of a question: its `infoJson` object's "options"; none for free text, for
    // any other JSON or for text that is not JSON.
    static QList<models::ChoiceItemData> optionsOf(const models::QuizQuestionData& question);
    // The letters chosen for a question (multiple or single choice), none for other kinds.
    static QStringList chosenLetters(const models::QuizQuestionData& question,
                                     const std::optional<models::NextQuizData>& answer);

private:
    void showDetails(models::UserQuizDataDetails details);
    QWidget* buildQuestion(int number, const models::QuizQuestionData& question);

    std::shared_ptr<models::UserApi> _api;
    std::optional<models::UserQuizDataDetails> _details;
    QHash<qint64, models::NextQuizData> _answers;
    QVBoxLayout* _column = nullptr;
};

}  // namespace widgets

#include "widgets/common/quiz_answers.h"

#include <QDebug>
#include <exception>

#include "framework/core/json/json.h"

namespace widgets {

namespace {

constexpr qint64 kMultipleChoice = 208;
constexpr qint64 kSingleChoice = 209;
constexpr qint64 kFreeTextQuestion = 213;

}  // namespace

QString QuizAnswers::letterOf(qint64 position) { return QString(QChar(char16_t(65 + position))); }

QHash<qint64, models::NextQuizData> QuizAnswers::answersOf(const QString& scores) {
    QHash<qint64, models::NextQuizData> answers;
    if (scores.isEmpty()) return answers;
    const std::optional<framework::Json> object = framework::json::tryParse(scores.toUtf8());
    if (!object || !object->is_object()) return answers;
    for (const auto& [key, value] : object->items()) {
        try {
            models::NextQuizData answer = models::NextQuizData::fromJson(value);
            answers.insert(answer.nodeId, std::move(answer));
        } catch (const std::exception& e) {
            qWarning("Questionnaire answer %s (non-fatal): %s", key.c_str(), e.what());
        }
    }
    return answers;
}

QList<models::ChoiceItemData> QuizAnswers::optionsOf(const models::QuizQuestionData& question) {
    QList<models::ChoiceItemData> options;
    if (question.nodeType == kFreeTextQuestion) return options;
    const framework::Json info =
        framework::json::tryParse(question.infoJson.toUtf8()).value_or(framework::Json());
    if (!info.is_object() || !info.contains("options") || !info["options"].is_array()) {
        return options;
    }
    try {
        for (const framework::Json& option : info["options"]) {
            options.append(models::ChoiceItemData::fromJson(option));
        }
    } catch (const std::exception& e) {
        qWarning("Questionnaire options of %lld (non-fatal): %s", question.nodeId, e.what());
        options.clear();
    }
    return options;
}

QStringList QuizAnswers::chosenLetters(const models::QuizQuestionData& question,
                                       const std::optional<models::NextQuizData>& answer) {
    QStringList letters;
    if (!answer) return letters;
    if (question.nodeType == kMultipleChoice && answer->items) {
        for (const models::NextQuizData& item : *answer->items) {
            if (item.index) letters << letterOf(*item.index);
        }
    } else if (question.nodeType == kSingleChoice && answer->index) {
        letters << letterOf(*answer->index);
    }
    return letters;
}

}  // namespace widgets

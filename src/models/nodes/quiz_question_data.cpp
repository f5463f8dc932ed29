#include "models/nodes/quiz_question_data.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

namespace {

constexpr auto kQuizQuestionDataFields = json::fields<QuizQuestionData>(
    "QuizQuestionData", json::required("text", &QuizQuestionData::text),
    json::required("infoJson", &QuizQuestionData::infoJson),
    json::required("nodeType", &QuizQuestionData::nodeType),
    json::required("nodeId", &QuizQuestionData::nodeId),
    json::required("posX", &QuizQuestionData::posX),
    json::required("posY", &QuizQuestionData::posY));

}  // namespace

QuizQuestionData QuizQuestionData::fromJson(const framework::Json& j) {
    return kQuizQuestionDataFields.decode(j);
}
framework::Json QuizQuestionData::toJson() const { return kQuizQuestionDataFields.encode(*this); }

QString QuizQuestionData::toString() const {
    return QStringLiteral(
               "QuizQuestionData{text: %1, infoJson: %2, nodeType: %3, nodeId: %4, posX: %5, "
               "posY: %6}")
        .arg(text, infoJson)
        .arg(nodeType)
        .arg(nodeId)
        .arg(posX)
        .arg(posY);
}

}  // namespace models

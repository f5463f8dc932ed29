#include "models/messages/quiz_messages.h"

namespace models {

namespace json = framework::json;
namespace keys = message_keys;

namespace {

constexpr auto kQuizRadioMessageFields = json::fields<QuizRadioMessage>(
    "QuizRadioMessage", keys::author, keys::id, keys::type, keys::returnable, keys::nodeId,
    keys::chatId, keys::tplId, keys::widgetId, json::required("info", &QuizRadioMessage::info),
    json::required("cur", &QuizRadioMessage::cur),
    json::required("total", &QuizRadioMessage::total),
    json::required("index", &QuizRadioMessage::index),
    json::required("label", &QuizRadioMessage::label),
    json::required("value", &QuizRadioMessage::value),
    json::required("nextAction", &QuizRadioMessage::nextAction));

constexpr auto kQuizFillMessageFields = json::fields<QuizFillMessage>(
    "QuizFillMessage", keys::author, keys::id, keys::type, keys::returnable, keys::nodeId,
    json::required("info", &QuizFillMessage::info), json::required("cur", &QuizFillMessage::cur),
    json::required("total", &QuizFillMessage::total),
    json::required("label", &QuizFillMessage::label),
    json::required("value", &QuizFillMessage::value),
    json::required("nextAction", &QuizFillMessage::nextAction));

constexpr auto kQuizExplainMessageFields = json::fields<QuizExplainMessage>(
    "QuizExplainMessage", keys::author, keys::id, keys::type, keys::nodeId, keys::chatId,
    keys::tplId, keys::widgetId, json::field("img", &QuizExplainMessage::img),
    json::required("dims", &QuizExplainMessage::dims),
    json::required("jsonId", &QuizExplainMessage::jsonId),
    json::required("mode", &QuizExplainMessage::mode),
    json::required("options", &QuizExplainMessage::options),
    json::required("showScoreBar", &QuizExplainMessage::showScoreBar));

}  // namespace

framework::Json QuizRadioMessage::toJson() const { return kQuizRadioMessageFields.encode(*this); }

framework::Json QuizFillMessage::toJson() const { return kQuizFillMessageFields.encode(*this); }

framework::Json QuizExplainMessage::toJson() const {
    return kQuizExplainMessageFields.encode(*this);
}

}  // namespace models

#include "models/messages/quiz_messages.h"

namespace models {

namespace json = framework::json;
namespace keys = message_keys;

namespace {

constexpr auto kQuizRadioMessageFields = json::fields<QuizRadioMessage>(
    "QuizRadioMessage", keys::author, keys::id, keys::type, keys::requiredReturnable,
    keys::requiredNodeId, keys::chatId, keys::tplId, keys::widgetId,
    json::required("info", &QuizRadioMessage::info), json::required("cur", &QuizRadioMessage::cur),
    json::required("total", &QuizRadioMessage::total),
    json::required("index", &QuizRadioMessage::index),
    json::required("label", &QuizRadioMessage::label),
    json::required("value", &QuizRadioMessage::value),
    json::required("nextAction", &QuizRadioMessage::nextAction));

constexpr auto kQuizSelectMessageFields = json::fields<QuizSelectMessage>(
    "QuizSelectMessage", keys::author, keys::id, keys::type, keys::requiredReturnable,
    keys::requiredNodeId, keys::chatId, keys::tplId, keys::widgetId,
    json::required("info", &QuizSelectMessage::info),
    json::required("cur", &QuizSelectMessage::cur),
    json::required("value", &QuizSelectMessage::value),
    json::required("label", &QuizSelectMessage::label),
    json::required("index", &QuizSelectMessage::index),
    json::required("total", &QuizSelectMessage::total),
    json::required("nextAction", &QuizSelectMessage::nextAction));

constexpr auto kQuizSliderMessageFields = json::fields<QuizSliderMessage>(
    "QuizSliderMessage", keys::author, keys::id, keys::type, keys::chatId, keys::tplId,
    keys::widgetId, json::required("info", &QuizSliderMessage::info),
    json::required("cur", &QuizSliderMessage::cur),
    json::required("label", &QuizSliderMessage::label),
    json::required("total", &QuizSliderMessage::total),
    json::required("nextAction", &QuizSliderMessage::nextAction));

constexpr auto kQuizFillMessageFields = json::fields<QuizFillMessage>(
    "QuizFillMessage", keys::author, keys::id, keys::type, keys::requiredReturnable,
    keys::requiredNodeId, json::required("info", &QuizFillMessage::info),
    json::required("cur", &QuizFillMessage::cur), json::required("total", &QuizFillMessage::total),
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

QuizRadioMessage QuizRadioMessage::fromJson(const framework::Json& j) {
    return kQuizRadioMessageFields.decode(j);
}

framework::Json QuizRadioMessage::toJson() const { return kQuizRadioMessageFields.encode(*this); }

QuizSelectMessage QuizSelectMessage::fromJson(const framework::Json& j) {
    return kQuizSelectMessageFields.decode(j);
}

framework::Json QuizSelectMessage::toJson() const { return kQuizSelectMessageFields.encode(*this); }

QuizSliderMessage QuizSliderMessage::fromJson(const framework::Json& j) {
    return kQuizSliderMessageFields.decode(j);
}

framework::Json QuizSliderMessage::toJson() const { return kQuizSliderMessageFields.encode(*this); }

QuizFillMessage QuizFillMessage::fromJson(const framework::Json& j) {
    return kQuizFillMessageFields.decode(j);
}

framework::Json QuizFillMessage::toJson() const { return kQuizFillMessageFields.encode(*this); }

QuizExplainMessage QuizExplainMessage::fromJson(const framework::Json& j) {
    return kQuizExplainMessageFields.decode(j);
}

framework::Json QuizExplainMessage::toJson() const {
    return kQuizExplainMessageFields.encode(*this);
}

}  // namespace models

#include "models/messages/question_messages.h"

namespace models {

namespace json = framework::json;
namespace keys = message_keys;

namespace {

constexpr qint64 kTextSupport = 1;
constexpr qint64 kImageSupport = 9;
constexpr qint64 kVoiceSupport = 10;

bool supports(const std::optional<InputNodeData>& info, qint64 kind) {
    return info && info->supports && info->supports->contains(kind);
}

constexpr auto kOptionsMessageFields = json::fields<OptionsMessage>(
    "OptionsMessage", keys::author, keys::timestamp, keys::id, keys::sendObj, keys::type,
    keys::requiredReturnable, keys::requiredNodeId, keys::chatId, keys::tplId, keys::widgetId,
    json::field("value", &OptionsMessage::value),
    json::required("multiple", &OptionsMessage::multiple),
    json::required("options", &OptionsMessage::options));

constexpr auto kInputMessageFields = json::fields<InputMessage>(
    "InputMessage", keys::author, keys::timestamp, keys::id, keys::sendObj, keys::type,
    keys::chatId, keys::tplId, keys::widgetId, json::required("info", &InputMessage::info),
    json::field("options", &InputMessage::options), json::field("revert", &InputMessage::revert));

constexpr auto kCardInputMessageFields = json::fields<CardInputMessage>(
    "CardInputMessage", keys::author, keys::id, keys::requiredReturnable, keys::requiredNodeId,
    keys::chatId, keys::tplId, keys::widgetId, json::field("info", &CardInputMessage::info),
    json::field("text", &CardInputMessage::text), json::field("input", &CardInputMessage::input),
    json::field("placeholder", &CardInputMessage::placeholder),
    json::field("max", &CardInputMessage::max), json::field("options", &CardInputMessage::options),
    json::field("preCategories", &CardInputMessage::preCategories));

constexpr auto kSliderMessageFields = json::fields<SliderMessage>(
    "SliderMessage", keys::author, keys::id, keys::type, keys::requiredReturnable,
    keys::requiredNodeId, keys::chatId, keys::tplId, keys::widgetId,
    json::required("info", &SliderMessage::info),
    json::required("content", &SliderMessage::content));

constexpr auto kDatepickerMessageFields = json::fields<DatepickerMessage>(
    "DatepickerMessage", keys::author, keys::id, keys::type, keys::requiredReturnable,
    keys::requiredNodeId, json::required("info", &DatepickerMessage::info),
    json::required("content", &DatepickerMessage::content));

constexpr auto kCalendarMessageFields = json::fields<CalendarMessage>(
    "CalendarMessage", keys::author, keys::id, keys::type, keys::requiredReturnable,
    keys::requiredNodeId, json::required("info", &CalendarMessage::info));

constexpr auto kMatrixMessageFields = json::fields<MatrixMessage>(
    "MatrixMessage", keys::author, keys::id, keys::type, keys::requiredReturnable,
    keys::requiredNodeId, json::required("info", &MatrixMessage::info));

constexpr auto kCollMessageFields = json::fields<CollMessage>(
    "CollMessage", keys::author, keys::id, keys::type, keys::requiredReturnable,
    keys::requiredNodeId, json::required("info", &CollMessage::info));

constexpr auto kStartMessageFields = json::fields<StartMessage>(
    "StartMessage", keys::author, keys::id, keys::type, keys::chatId, keys::tplId, keys::widgetId,
    json::required("info", &StartMessage::info), json::field("flowInfo", &StartMessage::flowInfo));

}  // namespace

OptionsMessage OptionsMessage::fromJson(const framework::Json& j) {
    return kOptionsMessageFields.decode(j);
}
framework::Json OptionsMessage::toJson() const { return kOptionsMessageFields.encode(*this); }

bool InputMessage::voiceSupport() const { return supports(info, kVoiceSupport); }
bool InputMessage::textSupport() const { return supports(info, kTextSupport); }
InputMessage InputMessage::fromJson(const framework::Json& j) {
    return kInputMessageFields.decode(j);
}
framework::Json InputMessage::toJson() const { return kInputMessageFields.encode(*this); }

bool CardInputMessage::imageSupport() const { return supports(info, kImageSupport); }
bool CardInputMessage::textSupport() const { return supports(info, kTextSupport); }
CardInputMessage CardInputMessage::fromJson(const framework::Json& j) {
    return kCardInputMessageFields.decode(j);
}
framework::Json CardInputMessage::toJson() const { return kCardInputMessageFields.encode(*this); }

SliderMessage SliderMessage::fromJson(const framework::Json& j) {
    return kSliderMessageFields.decode(j);
}
framework::Json SliderMessage::toJson() const { return kSliderMessageFields.encode(*this); }

DatepickerMessage DatepickerMessage::fromJson(const framework::Json& j) {
    return kDatepickerMessageFields.decode(j);
}
framework::Json DatepickerMessage::toJson() const { return kDatepickerMessageFields.encode(*this); }

CalendarMessage CalendarMessage::fromJson(const framework::Json& j) {
    return kCalendarMessageFields.decode(j);
}
framework::Json CalendarMessage::toJson() const { return kCalendarMessageFields.encode(*this); }

MatrixMessage MatrixMessage::fromJson(const framework::Json& j) {
    return kMatrixMessageFields.decode(j);
}
framework::Json MatrixMessage::toJson() const { return kMatrixMessageFields.encode(*this); }

CollMessage CollMessage::fromJson(const framework::Json& j) { return kCollMessageFields.decode(j); }
framework::Json CollMessage::toJson() const { return kCollMessageFields.encode(*this); }

StartMessage StartMessage::fromJson(const framework::Json& j) {
    return kStartMessageFields.decode(j);
}
framework::Json StartMessage::toJson() const { return kStartMessageFields.encode(*this); }

}  // namespace models

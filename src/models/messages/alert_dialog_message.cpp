#include "models/messages/alert_dialog_message.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

namespace {

constexpr auto kAlertDialogMessageFields = json::fields<AlertDialogMessage>(
    "AlertDialogMessage", json::required("options", &AlertDialogMessage::options),
    json::required("text", &AlertDialogMessage::text),
    json::required("style", &AlertDialogMessage::style));

}  // namespace

AlertDialogMessage AlertDialogMessage::fromJson(const framework::Json& j) {
    return kAlertDialogMessageFields.decode(j);
}

framework::Json AlertDialogMessage::toJson() const {
    return kAlertDialogMessageFields.encode(*this);
}

}  // namespace models

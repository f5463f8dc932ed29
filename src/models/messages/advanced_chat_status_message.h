#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace models {

// The advanced-chat status of the lobby channel; decoded only. Absent keys give empty values;
// "statusType", "sessionId" or "message" present and not text, or "metadata" present and not
// an object, throws framework::JsonTypeError. "sessionId" is checked and discarded.
struct AdvancedChatStatusMessage {
    QString statusType;
    QString message;
    framework::Json metadata = framework::Json::object();

    static AdvancedChatStatusMessage fromJson(const framework::Json& j);
};

}  // namespace models

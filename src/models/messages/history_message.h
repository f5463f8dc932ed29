#pragma once

#include <memory>

#include "framework/core/json/json.h"
#include "models/messages/message_body.h"

namespace models {

// One record of the chat view's local history back as a message: the nine types the chat view
// stores (7, 8, 100, 130, 132, 146, 200, 203, 400) by their class decoders, any other type as an
// unsupported message of that type. "type" must be a JSON integer (7.0 is refused, unlike in the
// class decoders). Throws JsonTypeError for a missing or non-integer type, and what the class
// decoder throws for a record it refuses; logs nothing. Any thread.
std::shared_ptr<MessageBody> historyMessageFromJson(const framework::Json& j);

}  // namespace models

#pragma once

#include <memory>

#include "framework/core/json/json.h"

namespace models {

class MessageBody;

// The class decoder of a message type.
using MessageDecoder = std::shared_ptr<MessageBody> (*)(const framework::Json&);

// The decoder of the class the card runtime uses for `type` (for 202 the dimension explanation,
// for 11 the table info), or nullptr when no class decodes that type.
MessageDecoder messageDecoder(qint64 type);

}  // namespace models

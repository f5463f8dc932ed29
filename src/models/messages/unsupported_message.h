#pragma once

#include "models/messages/message_body.h"

namespace models {

// The message of a type no class decodes: only the author, time, id, sendObj and type travel;
// the type stays as it came (0 when absent).
class UnsupportedMessage final : public MessageBody {
public:
    UnsupportedMessage() : MessageBody(0) {}

    static UnsupportedMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

}  // namespace models

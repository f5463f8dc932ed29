#pragma once

#include "models/messages/message_body.h"
#include "models/nodes/arithmetic_node_data.h"
#include "models/nodes/exercise_node_data.h"

namespace models {

// A resting exercise (type 144).
class RestingMessage final : public MessageBody {
public:
    RestingMessage() : MessageBody(144) {}

    RestingNodeData info;

    framework::Json toJson() const override;
};

// A guided breathing exercise (type 129).
class BreathMessage final : public MessageBody {
public:
    BreathMessage() : MessageBody(129) {}

    BreathNodeData info;

    framework::Json toJson() const override;
};

// A mental-arithmetic exercise (type 221).
class ArithmeticMessage final : public MessageBody {
public:
    ArithmeticMessage() : MessageBody(221) {}

    ArithmeticNodeData info;

    framework::Json toJson() const override;
};

}  // namespace models

#pragma once

#include "models/messages/message_body.h"
#include "models/nodes/arithmetic_node_data.h"
#include "models/nodes/exercise_node_data.h"
#include "models/nodes/message_node_data.h"

namespace models {

// A resting exercise (type 144).
class RestingMessage final : public MessageBody {
public:
    RestingMessage() : MessageBody(144) {}

    RestingNodeData info;

    static RestingMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// A guided breathing exercise (type 129).
class BreathMessage final : public MessageBody {
public:
    BreathMessage() : MessageBody(129) {}

    BreathNodeData info;

    static BreathMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// A mental-arithmetic exercise (type 221).
class ArithmeticMessage final : public MessageBody {
public:
    ArithmeticMessage() : MessageBody(221) {}

    ArithmeticNodeData info;

    static ArithmeticMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// The measurement settings of a smart ring (type 560).
class DeviceSettingMessage final : public MessageBody {
public:
    DeviceSettingMessage() : MessageBody(560) {}

    DeviceSettingNodeData info;

    static DeviceSettingMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// The creation of an activity; it travels as 145, the class default is 215.
class ActivityCreateMessage final : public MessageBody {
public:
    ActivityCreateMessage() : MessageBody(215) {}

    ActivityCreateNodeData info;
    std::optional<QString> text;
    QList<framework::OptionItem> options;

    static ActivityCreateMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// A choice among activities (type 215).
class ActivitiesMessage final : public MessageBody {
public:
    ActivitiesMessage() : MessageBody(215) {}

    bool multiple = false;
    QString text;
    QList<framework::OptionItem> options;

    static ActivitiesMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// The node an answer to `message` names: the message's own node id, else, for the breath,
// arithmetic and ring settings messages, whose headers carry none, the node id of their info.
qint64 answerNodeId(const MessageBody& message);

}  // namespace models

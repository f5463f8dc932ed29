#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/models/lobby/option_item.h"
#include "models/engine/info/chat_flow_info.h"
#include "models/messages/message_body.h"
#include "models/nodes/category_item_data.h"
#include "models/nodes/flow_step_node_data.h"
#include "models/nodes/input_node_data.h"
#include "models/nodes/matrix_node_data.h"
#include "models/nodes/message_node_data.h"

namespace models {

// A choice among options (type 200); `value` preselects the option with that value.
class OptionsMessage final : public MessageBody {
public:
    OptionsMessage() : MessageBody(200) {}

    std::optional<QString> value;
    bool multiple = false;
    QList<framework::OptionItem> options;

    static OptionsMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// The input request of the conversation view (type 203).
class InputMessage final : public MessageBody {
public:
    InputMessage() : MessageBody(203) {}

    InputNodeData info;
    std::optional<QList<framework::OptionItem>> options;
    bool revert = true;

    // Whether the input definition's supports list holds 10 (voice), respectively 1 (text).
    bool voiceSupport() const;
    bool textSupport() const;

    static InputMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// The input request of a card (type 402 on the wire). The class neither reads nor writes
// "type", so its type stays 0.
class CardInputMessage final : public MessageBody {
public:
    CardInputMessage() = default;

    std::optional<InputNodeData> info;
    std::optional<QString> text;
    std::optional<QString> input;
    std::optional<QString> placeholder;
    std::optional<qint64> max;
    std::optional<QList<framework::OptionItem>> options;
    std::optional<QList<CategoryItemData>> preCategories;

    // False without an input definition; else whether its supports list holds 9 (image),
    // respectively 1 (text).
    bool imageSupport() const;
    bool textSupport() const;

    static CardInputMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// A plain slider (type 208); `content` the value as text.
class SliderMessage final : public MessageBody {
public:
    SliderMessage() : MessageBody(208) {}

    SliderNodeData info;
    QString content;

    static SliderMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// A date question (type 206); `content` the date as text.
class DatepickerMessage final : public MessageBody {
public:
    DatepickerMessage() : MessageBody(206) {}

    DatepickerNodeData info;
    QString content;

    static DatepickerMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// A calendar (type 143).
class CalendarMessage final : public MessageBody {
public:
    CalendarMessage() : MessageBody(143) {}

    CalendarNodeData info;

    static CalendarMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// A question matrix (type 223).
class MatrixMessage final : public MessageBody {
public:
    MatrixMessage() : MessageBody(223) {}

    MatrixNodeData info;

    static MatrixMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// A collection of child questions (type 224).
class CollMessage final : public MessageBody {
public:
    CollMessage() : MessageBody(224) {}

    CollNodeData info;

    static CollMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// The start of a server-driven flow (type 118), with the graph the local engine runs when the
// start node's execute mode says so.
class StartMessage final : public MessageBody {
public:
    StartMessage() : MessageBody(118) {}

    StartNodeData info;
    std::optional<engine::ChatFlowInfo> flowInfo;

    static StartMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

}  // namespace models

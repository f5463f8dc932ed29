#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "framework/models/chat/prompt_item_data.h"
#include "models/messages/message_body.h"
#include "models/nodes/message_node_data.h"

namespace models {

// Progress counts of a pipeline run (type 406); "nodeId" is required.
class PipelineProcessMessage final : public MessageBody {
public:
    PipelineProcessMessage() : MessageBody(406) {}

    qint64 success = 0;
    qint64 fail = 0;
    qint64 total = 0;

    static PipelineProcessMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// The counts of a generated plan (type 314), shown as the plan card; "returnable" and "nodeId"
// are required.
class GeneratePlanMessage final : public MessageBody {
public:
    GeneratePlanMessage() : MessageBody(314) {}

    qint64 suiteId = 0;
    qint64 sessionsCount = 0;
    qint64 partsCount = 0;

    static GeneratePlanMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// The parameters of an embedding lookup; it travels under its own command, the class default
// type is 0.
class VectorLoaderMessage final : public MessageBody {
public:
    VectorLoaderMessage() : MessageBody(0) {}

    int cmd() const override { return framework::gateway::kVectorLoaderCmd; }

    VectorLoaderData info;

    static VectorLoaderMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// A data visual node shown as a card (type 530); "returnable" and "nodeId" are required.
class DataVisualMessage final : public MessageBody {
public:
    DataVisualMessage() : MessageBody(530) {}

    DataVisualNodeData info;
    QString content;

    static DataVisualMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// The available models and the current one (type 220).
class ModelsMessage final : public MessageBody {
public:
    ModelsMessage() : MessageBody(220) {}

    QString model;
    QList<QString> models;

    static ModelsMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// One prompt record of a data flow (type 514).
class DataflowRecordMessage final : public MessageBody {
public:
    DataflowRecordMessage() : MessageBody(514) {}

    QString tableName;
    std::optional<QString> systemPrompt;
    QString userPrompt;
    QString assistantPrompt;

    static DataflowRecordMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// Prompt lines to edit (type 516).
class DataflowEditMessage final : public MessageBody {
public:
    DataflowEditMessage() : MessageBody(516) {}

    QList<framework::PromptItemData> messages;

    static DataflowEditMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

}  // namespace models

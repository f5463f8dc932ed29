#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace framework {

// What a server-driven conversation is about, sent as the join (or training start) data. A -1
// means "not given"; the server reads the fields by name. Never encoded by itself.
struct ChatData {
    std::optional<qint64> nodeId;
    std::optional<qint64> contentType;
    std::optional<qint64> productLine;
    qint64 groupId = -1;
    qint64 taskId = -1;
    qint64 parentId = -1;
    qint64 targetId = -1;
    qint64 twinId = -1;
    qint64 revertId = -1;
    qint64 revertType = -1;
    qint64 revertNodeId = -1;
    qint64 journeyId = -1;
    qint64 dataId = -1;
    qint64 widgetId = -1;
    qint64 language = 1;
    Json params = Json::object();  // string-keyed map

    bool operator==(const ChatData&) const = default;
};

// The join data of the questionnaire, task and data-entry conversations.
struct CommonChatData : ChatData {
    // Every caller names the first eight; taskId, journeyId, dataId and widgetId stay -1,
    // language 1 and contentType null.
    struct Args {
        qint64 groupId;
        std::optional<qint64> nodeId;
        qint64 parentId;
        std::optional<qint64> productLine;
        qint64 revertId;
        qint64 revertNodeId;
        qint64 revertType;
        qint64 targetId;
        qint64 twinId = -1;
        Json params = Json::object();
    };
    explicit CommonChatData(Args args);

    Json toJson() const;
    bool operator==(const CommonChatData&) const = default;
};

// The set-up of a model comparison run on the training node.
struct CompareChatData : ChatData {
    struct Args {
        QList<QString> models;
        QString systemPrompt;
        qint64 tableId;
        qint64 targetNodeId;  // the dataset node compared on
        double temperature;   // 0 to 1
    };
    explicit CompareChatData(Args args);

    qint64 tableId = -1;
    qint64 targetNodeId = -1;
    QString systemPrompt;
    double temperature = 0;
    QList<QString> models;

    static CompareChatData fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const CompareChatData&) const = default;
};

// Names one stored record for a recording conversation ("trigger_recording").
struct RecordChatData : ChatData {
    RecordChatData(qint64 tableId, qint64 tableType) : tableId(tableId), tableType(tableType) {}

    qint64 tableId = -1;
    qint64 tableType = -1;

    Json toJson() const;
    bool operator==(const RecordChatData&) const = default;
};

}  // namespace framework

#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/models/lobby/content_item_data.h"
#include "models/nodes/base_node_data.h"
#include "models/nodes/rule_input_item_data.h"

namespace models {

// The nodes of a subject's journey; the client carries them, it does not act on them. None of them
// reads or writes `marks`.

// A journey step (661 and 664): switched on by default, its clock times kept as text.
class JourneyNodeData : public NodeDataOf<JourneyNodeData> {
public:
    bool enabled = true;
    QString startClock;
    QString endClock;

    static JourneyNodeData fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// Issues one task (657); `targetId` -1 for none.
class TaskDistributeNodeData final : public NodeDataOf<TaskDistributeNodeData, JourneyNodeData> {
public:
    qint64 targetId = -1;
    std::optional<qint64> tableType;
    qint64 modeType = 0;
    std::optional<qint64> contentType;
    std::optional<qint64> tmpId;
    std::optional<QString> intro;
    std::optional<QString> img;
    std::optional<qint64> minutes;

    static TaskDistributeNodeData fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// An agent generates todo items (660).
class UserTodoNodeData final : public NodeDataOf<UserTodoNodeData, JourneyNodeData> {
public:
    qint64 targetId = -1;
    qint64 skipTaskCount = 0;
    qint64 maxGenCount = 0;
    QString agentName;
    QString promptTemplate;
    QString formatTemplate;
    QString notifyTemplate;
    QList<RuleInputItemData> inputRules;
    QList<framework::ContentItemData> items;

    static UserTodoNodeData fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// An agent recommends several contents (662).
class MultiDistributeNodeData final : public NodeDataOf<MultiDistributeNodeData, JourneyNodeData> {
public:
    qint64 targetId = -1;
    qint64 skipTaskCount = 0;
    qint64 maxRecCount = 0;
    QString agentName;
    QString promptTemplate;
    QString formatTemplate;
    QString notifyTemplate;
    QList<RuleInputItemData> inputRules;
    QList<framework::ContentItemData> items;

    static MultiDistributeNodeData fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// An agent writes a report (663).
class UserReportNodeData final : public NodeDataOf<UserReportNodeData, JourneyNodeData> {
public:
    qint64 targetId = -1;
    qint64 maxRecCount = 0;
    QString agentName;
    QString promptTemplate;
    QString formatTemplate;
    QString notifyTemplate;
    QList<RuleInputItemData> inputRules;
    QList<framework::ContentItemData> items;

    static UserReportNodeData fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

}  // namespace models

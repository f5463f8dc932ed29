#pragma once

#include <QList>
#include <QString>

#include "framework/core/json/json.h"
#include "framework/models/lobby/option_item.h"

namespace models {

// One flow of a workbench, agent group or super agent: it stands for the studio template whose
// flow id is `jsonId` + "_" + `tmpId`. `id` and `tmpId` are 0 for an item not yet saved.
struct AgentFlowItemData {
    qint64 id = 0;
    qint64 jsonId = 0;
    QString name;
    QString agentName;
    QString icon;
    QString prompt;
    QString description;
    QString alias;
    qint64 type = 0;
    qint64 flowType = 0;
    QList<framework::OptionItem> chats;
    QList<framework::OptionItem> agents;
    qint64 tmpId = 0;

    static AgentFlowItemData fromJson(const framework::Json& j);
    framework::Json toJson() const;
};

}  // namespace models

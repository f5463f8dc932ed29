#pragma once

#include <QCoroTask>
#include <QList>

#include "framework/data/network/http/base_api.h"
#include "framework/models/chat/chat_data.h"
#include "models/nodes/config_node_data.h"

namespace client {

// The comparison datasets of a records flow and the settings of one dataset. Every failure goes
// through onError and is thrown again. UI thread.
class CompareApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    // GET "/workbench/queryCompareDatasets/<flowId>".
    QCoro::Task<QList<models::CompareDatasetNodeData>> queryCompareDatasets(qint64 flowId);
    // GET "/workbench/queryCompareData/<flowId>/<nodeId>".
    QCoro::Task<framework::CompareChatData> queryCompareData(qint64 flowId, qint64 nodeId);
};

}  // namespace client

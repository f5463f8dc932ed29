#pragma once

#include <QCoroTask>
#include <QList>

#include "framework/data/network/http/base_api.h"
#include "models/agent/studio_records.h"
#include "models/api/template_api.h"  // the template client, beside these

namespace models {

// The studio lists of one project (-1: the tenant's) and product line, and creation from a
// form's JSON text. Every failure goes through onError and is thrown again.
class AgentApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;
    QCoro::Task<QList<StudioAgent>> queryStudioAgentsByProject(qint64 projectId, int productLine);
    QCoro::Task<StudioAgent> addStudioAgent(QString jsonText);
};

class DatasetApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;
    QCoro::Task<QList<StudioDataset>> queryStudioDatasetsByProject(qint64 projectId,
                                                                   int productLine);
    QCoro::Task<StudioDataset> addStudioDatasets(QString jsonText);
};

}  // namespace models

#pragma once

#include <QCoroTask>
#include <QList>

#include "framework/data/network/http/base_api.h"
#include "models/agent/studio_records.h"

namespace models {

// The studio datasets of one project (-1: the tenant's) and product line, and creation from a
// form's JSON text. Every failure goes through onError and is thrown again.
class DatasetApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;
    QCoro::Task<QList<StudioDataset>> queryStudioDatasetsByProject(qint64 projectId,
                                                                   int productLine);
    QCoro::Task<StudioDataset> addStudioDatasets(QString jsonText);
};

}  // namespace models

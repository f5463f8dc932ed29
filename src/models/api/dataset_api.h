#pragma once

#include <QCoroTask>
#include <QList>

#include "framework/data/network/http/base_api.h"
#include "models/dataset/studio_dataset.h"

namespace models {

// The studio datasets: the lists, one dataset, the code check and creation from a form's JSON
// text. Every failure goes through onError and is thrown again.
class DatasetApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;
    QCoro::Task<QList<StudioDataset>> queryStudioDatasetsByProject(qint64 projectId,
                                                                   int productLine);
    QCoro::Task<StudioDataset> addStudioDatasets(QString jsonText);
    // Every dataset the caller may see.
    QCoro::Task<QList<StudioDataset>> queryStudioDatasets();
    QCoro::Task<StudioDataset> queryStudioDataset(qint64 id);
    // Whether the code is already used anywhere on the server; the code travels as one
    // percent-encoded path segment.
    QCoro::Task<bool> globalCodeExist(QString code);
};

}  // namespace models

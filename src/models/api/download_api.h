#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>

#include "framework/data/network/http/base_api.h"
#include "models/download/subject_download.h"

namespace models {

// Subject data downloads for the research data workbench. Runs on the UI thread.
class DownloadApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    // The whole reply envelope as text, unparsed: the caller checks it and decodes "data" with
    // SubjectDownloadVO::fromJson (off the UI thread for a long range). A failed request goes
    // through onError and is thrown again.
    QCoro::Task<QString> downloadSubjectDataRaw(SubjectDownloadRequest request);
};

// What the workbench's sync is handed at start-up: the raw download of one subject's range.
using SubjectDataDownload =
    std::function<QCoro::Task<QString>(qint64 subjectId, qint64 startTime, qint64 endTime)>;

SubjectDataDownload subjectDataDownload(std::shared_ptr<DownloadApi> api);

}  // namespace models

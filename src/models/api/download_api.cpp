#include "models/api/download_api.h"

#include "framework/data/network/endpoints.h"

namespace models {

QCoro::Task<QString> DownloadApi::downloadSubjectDataRaw(SubjectDownloadRequest request) {
    try {
        QCoro::Task<QString> sending =
            dioClient().postText(framework::Endpoints::downloadSubjectData(), request.toJson());
        co_return co_await std::move(sending);
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

SubjectDataDownload subjectDataDownload(std::shared_ptr<DownloadApi> api) {
    return [api = std::move(api)](qint64 subjectId, qint64 startTime, qint64 endTime) {
        return api->downloadSubjectDataRaw(SubjectDownloadRequest{subjectId, startTime, endTime});
    };
}

}  // namespace models

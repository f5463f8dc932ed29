#pragma once

#include <QCoroTask>

#include "framework/data/network/http/base_api.h"
#include "framework/models/page_result.h"
#include "models/config/tools_json.h"

namespace models {

// The tools-JSON drafts: shareable tool configurations kept on the server. Stateless; calls run
// on the UI thread and may overlap. A malformed reply throws framework::FormatError and is not
// reported; every other failure (transport, HTTP, envelope, type) goes through onError first. Both
// reach the caller unchanged; nothing is retried or cached.
class GenerateApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    QCoro::Task<ToolsJsonDetail> getToolsJson(ToolsJsonIdRequest request);
    QCoro::Task<DraftReceipt> forkToolsJson(ForkToolsJsonRequest request);
    QCoro::Task<DraftReceipt> createToolsJson(CreateToolsJsonRequest request);
    // Meant for the version `expectedUpdateTime`; the server refuses a stale one.
    QCoro::Task<DraftReceipt> updateToolsJson(UpdateToolsJsonRequest request);
    QCoro::Task<framework::PageResult<ToolsJsonSummary>> queryMyToolsJsonPage(
        QueryMyToolsJsonRequest request);
    QCoro::Task<ReviewSubmissionReceipt> submitToolsJsonReview(
        SubmitToolsJsonReviewRequest request);

private:
    template <class T, class Decode>
    QCoro::Task<T> guard(QString url, framework::Json body, Decode decode);
};

}  // namespace models
